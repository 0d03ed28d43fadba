// Text pairs of the question asked before Save replaces an archive that another
// program changed since this window read or wrote it.
#pragma once

#include "platform/text_pair.h"

namespace rz47::archive_change_texts {

inline constexpr TextPair kChangedFirst{"Файл ", "The file "};
inline constexpr TextPair kChangedLast{
    " изменён другой программой после того, как был открыт или сохранён здесь.\nПерезаписать его таблицей из окна?",
    " was changed by another program after it was opened or saved here.\nOverwrite it with the window's table?"};
inline constexpr TextPair kOverwrite{"Перезаписать", "Overwrite"};

}  // namespace rz47::archive_change_texts
