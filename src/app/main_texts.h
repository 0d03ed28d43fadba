// The main window's text pairs (Russian, English), in the order the window keeps
// them. A text a lower module shows too is defined there and named here.
#pragma once

#include "archive/archive_texts.h"
#include "output/output_texts.h"
#include "platform/text_pair.h"
#include "table/table_texts.h"

namespace rz47::texts {

using archive_texts::kProductName;
inline constexpr TextPair kFile{"Файл", "File"};
inline constexpr TextPair kNew{"Создать", "New"};
inline constexpr TextPair kOpen{"Открыть", "Open"};
using archive_texts::kSave;
inline constexpr TextPair kSaveAs{"Сохранить как...", "Save As..."};
inline constexpr TextPair kSaveExel{"Экспорт в Exel", "Export to Exel"};
inline constexpr TextPair kPrint{"Печать", "Print"};
inline constexpr TextPair kExit{"Выход", "Exit"};
inline constexpr TextPair kEdit{"Правка", "Edit"};
inline constexpr TextPair kCopyTable{"Копировать таблицу в буфер", "Copy table to clipboard"};
inline constexpr TextPair kCopySelection{"Копировать выделенное в буфер(Ctrl+C)",
                                         "Copy select to clipboard (Ctrl+C)"};
inline constexpr TextPair kScreenShot{"Скриншот из прибора", "Screenshot from Device"};
inline constexpr TextPair kHelp{"Помощь", "Help"};
inline constexpr TextPair kContents{"Справка", "Information"};
inline constexpr TextPair kAbout{"О приборе", "About"};
inline constexpr TextPair kReadFromDevice{"Загрузить архив", "Read from device"};
inline constexpr TextPair kMaterialsSetting{"Настройка Материалов", "Materials Setting "};
using output_texts::kArchiveTitle;
using table_texts::kArchiveNotRead;
using table_texts::kError;
using output_texts::kExportError;
inline constexpr TextPair kExportDone{"Экспорт данных - Готово", "Export of the data - Done"};
using table_texts::kTableEmpty;
inline constexpr TextPair kHintSort{"Левая кнопка мыши - Сортировка", "Left mouse button - Sort"};
inline constexpr TextPair kHintSelect{"Левая кнопка мыши + Тащить - Выделение",
                                      "Left mouse button + drag - Highlight"};
inline constexpr TextPair kDelete{"Удалить", "Delete"};
// Asked when the Delete key would remove a row; %1 is the row's number.
inline constexpr TextPair kDeleteRowQuestion{"Удалить строку № %1?", "Delete row No. %1?"};
using table_texts::kWarning;

// Accessible names of the window's parts that show no words of their own.
inline constexpr TextPair kAccessWorkArea{"Рабочая область", "Work area"};
inline constexpr TextPair kAccessMenuBar{"Главное меню", "Main menu"};
inline constexpr TextPair kAccessTable{"Таблица измерений", "Measurement table"};
inline constexpr TextPair kAccessStatusLine{"Строка состояния", "Status line"};

// The captions of the language menu never change.
inline constexpr const char* kLanguageMenu = "Language(Язык)";
inline constexpr const char* kLang0 = "русский";
inline constexpr const char* kLang1 = "english";

}  // namespace rz47::texts
