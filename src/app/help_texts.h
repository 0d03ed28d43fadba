// The help window's text pairs (Russian, English).
#pragma once

#include "platform/text_pair.h"

namespace rz47::help_texts {

inline constexpr TextPair kGuideTitle{"РЗ-4.7 — руководство пользователя", "RZ-4.7 — user guide"};
inline constexpr TextPair kGuideMissing{"Руководство пользователя не установлено.",
                                        "The user guide is not installed."};

}  // namespace rz47::help_texts
