// The text pairs (Russian, English) of the screenshot window (ScreenshotWindow) and the
// materials window (MaterialsWindow), in UTF-8; Text()/QText() pick the window's language.
#pragma once

#include "device/session_texts.h"
#include "platform/platform_texts.h"
#include "platform/text_pair.h"

namespace rz47::texts {

// Screenshot window.
inline constexpr TextPair kScreenshotCaption{"Скриншот", "Screenshot"};
inline constexpr TextPair kScreenshotUpdate{"Обновить", "Update"};
inline constexpr TextPair kSaveToBmp{"сохранять в *.bmp", "save to *.bmp"};
inline constexpr TextPair kSaveToClipboard{"сохранять в буфер", "save to clipboard"};
inline constexpr TextPair kSaveBitmapTitle{"Сохранить скриншот как", "Save screenshot as"};
// Our own text: the picture dialog's filters, in the order of the formats it writes;
// the PNG filter is the only one that makes a name without extension a PNG file.
inline constexpr TextPair kPictureFilters{
    "Рисунки (*.bmp *.png);;Точечные рисунки (*.bmp);;Рисунки PNG (*.png);;Все файлы (*)",
    "Pictures (*.bmp *.png);;Bitmaps (*.bmp);;PNG images (*.png);;All files (*)"};
inline constexpr TextPair kGaugeScreen{"Экран прибора", "The gauge's screen"};
inline constexpr TextPair kPenColour{"цвет надписи", "pen"};
inline constexpr TextPair kBackgroundColour{"цвет фона", "background"};
inline constexpr TextPair kScreenshotNotRead{"Скриншот не считан", "Screenshot not readed"};
// Our own text for a picture that could not be stored.
inline constexpr TextPair kClipboardNotSet{"Не удалось поместить рисунок в буфер обмена",
                                           "Cannot put the picture on the clipboard"};

// Materials window.
inline constexpr TextPair kMaterialsCaption{"Настройка материалов", "Materials settings"};
inline constexpr TextPair kMaterialHeading{"Материал", "Material"};
inline constexpr TextPair kSpeedHeading{"Скорость звука, м/с", "Speed Sound, m/s"};
inline constexpr TextPair kLoadIntoDevice{"Загрузить в прибор", "Load into the device"};
inline constexpr TextPair kOnlyFigures{"Вводить только цифры!", "To enter only figures!"};
inline constexpr TextPair kSaveMaterialsToFile{"Сохранить в файл...", "Save to file..."};
inline constexpr TextPair kLoadMaterialsFromFile{"Загрузить из файла...", "Load from file..."};
// Our own text: the lead line of the box after a file whose long names were cut.
inline constexpr TextPair kMaterialsLoadedCut{"Материалы загружены из файла.", "The materials are loaded from the file."};
// Our own text: the file dialog's filter.
inline constexpr TextPair kMaterialsFilter{"Материалы (*.txt);;Все файлы (*)", "Materials (*.txt);;All files (*)"};

// A picture or a materials file that could not be written: the platform's words, the
// file's name follows.
using platform_texts::kCannotWrite;

// Both windows refuse a job while the device is busy with texts::kDeviceBusy and
// caption texts::kWarningCaption of the device session (device/session_texts.h).

// The statistics window's chart, for screen readers: its name, and its text
// alternative beside the figures of the series (%1 of %2 points, %3 the measurement
// number, %4 the thickness).
inline constexpr TextPair kChartName{"График толщины по номеру измерения", "Thickness by measurement number"};
inline constexpr TextPair kChartChosenPoint{"Выбрана точка %1 из %2: измерение %3, толщина %4 мм",
                                            "Chosen point %1 of %2: measurement %3, thickness %4 mm"};
inline constexpr TextPair kChartOutlier{" (дальше трёх СКО от среднего)", " (beyond three SD from the mean)"};
inline constexpr TextPair kChartEmpty{"Серии не выбраны", "No series chosen"};

}  // namespace rz47::texts
