/*
 * Picks the Russian text for language 0 and English otherwise; Text converts that UTF-8 to
 * Windows-1251.
 */
#include "platform/text_pair.h"

#include "platform/cp1251.h"

namespace rz47 {

std::string_view PickUtf8(const TextPair& pair, int lang) { return lang == 0 ? pair.ru : pair.en; }

std::string Text(const TextPair& pair, int lang) { return Utf8ToCp1251(PickUtf8(pair, lang)); }

}  // namespace rz47
