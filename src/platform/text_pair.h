// Language index and text pairs.
//
// Every user-visible text is a (Russian, English) pair picked by a language index:
// 0 = Russian, anything else English (platform/language.h holds the program's). Pairs
// are written in UTF-8 in the source and handed out as Windows-1251 (`Text`) or UTF-8
// (`PickUtf8`). Every call names its language: there is no current one to fall back on.
#pragma once

#include <string>
#include <string_view>

namespace rz47 {

struct TextPair {
  std::string_view ru;  // UTF-8
  std::string_view en;  // UTF-8
};

// The element at `lang` (anything but 0 picks English).
std::string_view PickUtf8(const TextPair& pair, int lang);
// Windows-1251 text of the pair in language `lang`.
std::string Text(const TextPair& pair, int lang);

}  // namespace rz47
