// Text pairs of the status-bar note of a device job whose window was closed while it
// goes on (UTF-8 source).
#pragma once

#include "platform/text_pair.h"

namespace rz47::job_note_texts {

inline constexpr TextPair kReadingContinues{"Чтение продолжается…", "Reading continues…"};
inline constexpr TextPair kWritingContinues{"Запись продолжается…", "Writing continues…"};
inline constexpr TextPair kShowWindow{"Показать", "Show"};

}  // namespace rz47::job_note_texts
