// Text pairs of the File menu's recent archives (UTF-8 source).
#pragma once

#include "platform/text_pair.h"

namespace rz47::recent_texts {

inline constexpr TextPair kOpenRecent{"Открыть недавние", "Open recent"};
// Followed by the file's path.
inline constexpr TextPair kGoneFromRecent{"Файл не найден, он убран из списка недавних:\n",
                                          "The file was not found; it is taken off the recent list:\n"};

}  // namespace rz47::recent_texts
