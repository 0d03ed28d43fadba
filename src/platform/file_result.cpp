#include "platform/file_result.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace rz47 {

std::string FileErrorMessage(const TextPair& what, int lang, const std::string& path, int error) {
  return std::string(PickUtf8(what, lang)) + path + ": " + SystemErrorText(error, lang);
}

std::string SystemErrorText(int error) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in `buffer`.
  return ::strerror_r(error, buffer, sizeof buffer);
}

std::string SystemErrorText(int error, int lang) {
  // A box in Russian giving its reason in English (or the other way round) reads as
  // two programs talking; the environment's locale need not be the program's
  // language. Locale objects, not the process's locale: any thread may ask.
  static const locale_t russian = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "ru_RU.UTF-8", locale_t{});
  static const locale_t english = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  const locale_t wanted = lang == 0 ? russian : english;
  if (wanted == locale_t{}) return SystemErrorText(error);
  return ::strerror_l(error, wanted);
}

}  // namespace rz47
