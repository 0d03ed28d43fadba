// Text pairs of the Edit menu's Undo and Redo (UTF-8 source). An item names the change
// it takes back or makes again: "Undo" + " " + the change, the change written as the
// verb's object ("Отменить сортировку").
#pragma once

#include "platform/text_pair.h"

namespace rz47::undo_texts {

inline constexpr TextPair kUndo{"Отменить", "Undo"};
inline constexpr TextPair kRedo{"Повторить", "Redo"};

// The changes, in the order of TableChange (app/table_history.h).
inline constexpr TextPair kChangeNames[] = {
    {"удаление строки", "Delete Row"},
    {"сортировку", "Sort"},
    {"перемещение строки", "Move Row"},
    {"загрузку архива", "Read from Device"},
};

}  // namespace rz47::undo_texts
