// Text pairs of the archive's file commands and the window title (UTF-8 source,
// Windows-1251 through Text(pair, lang)). The main window's menu refers to these.
#pragma once

#include "platform/text_pair.h"

namespace rz47::archive_texts {

inline constexpr TextPair kProductName{"РЗ-4.7", "RZ-4.7"};
// The File menu's item and the first word of the save question.
inline constexpr TextPair kSave{"Сохранить", "Save"};
inline constexpr TextPair kFileExistsFirst{"Файл с таким именем ", "File with this name"};
// The first letter of the Russian text is the Latin "c" (0x63): the program's own text.
inline constexpr TextPair kFileExistsLast{"cуществует, Заменить его?", "exists, Replace it?"};

}  // namespace rz47::archive_texts
