// Text pairs of the platform's own messages (UTF-8 source); windows that report a
// failed write show the same words.
#pragma once

#include "platform/text_pair.h"

namespace rz47::platform_texts {

// The file's name follows.
inline constexpr TextPair kCannotWrite{"Не удалось записать файл ", "Cannot write the file "};

}  // namespace rz47::platform_texts
