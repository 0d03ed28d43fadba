#include "platform/file_result.h"

#include <cstring>

namespace rz47 {

std::string FileErrorMessage(const TextPair& what, int lang, const std::string& path, int error) {
  return std::string(PickUtf8(what, lang)) + path + ": " + SystemErrorText(error);
}

std::string SystemErrorText(int error) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in `buffer`.
  return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace rz47
