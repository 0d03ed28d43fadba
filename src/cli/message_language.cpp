#include "cli/message_language.h"

#include <clocale>

namespace rz47::cli {

void UseMessageLanguage(int lang) {
  if (lang != 0) {
    std::setlocale(LC_MESSAGES, "C");
    return;
  }
  // The catalog's Cyrillic needs a UTF-8 character set to come out whole; the C
  // library's classification of bytes stays that of plain ASCII.
  if (std::setlocale(LC_MESSAGES, "ru_RU.UTF-8") != nullptr) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace rz47::cli
