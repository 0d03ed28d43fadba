// Text pairs the table's own rules show (UTF-8 source, Windows-1251 through Text(pair, lang)).
// The main window's text table refers to these instead of repeating them.
#pragma once

#include "platform/text_pair.h"

namespace rz47::table_texts {

// The misspelling is the text the user sees.
inline constexpr TextPair kTableEmpty{"Таблтца пуста", "The table is empty"};
inline constexpr TextPair kWarning{"Внимание", "Warning"};
inline constexpr TextPair kError{"Ошибка", "Error"};
inline constexpr TextPair kArchiveNotRead{"Архив не считан!", "Archive not read!"};

}  // namespace rz47::table_texts
