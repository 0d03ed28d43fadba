// Accessible names that several windows give their parts (what a screen reader says
// for a control that shows no words of its own).
#pragma once

#include "platform/text_pair.h"

namespace rz47::access_texts {

inline constexpr TextPair kColumnHeadings{"Заголовки столбцов", "Column headings"};
inline constexpr TextPair kRowNumbers{"Номера строк", "Row numbers"};
inline constexpr TextPair kButtons{"Кнопки", "Buttons"};
inline constexpr TextPair kProgress{"Ход работы", "Progress"};
inline constexpr TextPair kSizeGrip{"Изменить размер окна", "Resize the window"};

}  // namespace rz47::access_texts
