// The result type of file operations, and the system's texts for their failures.
// Any thread.
#pragma once

#include <string>
#include <utility>

#include "platform/text_pair.h"

namespace rz47 {

// The outcome of a file operation: ok, or a UTF-8 message for the user (in the
// language `lang` the operation was given).
struct FileResult {
  bool ok = true;
  std::string message;  // UTF-8; empty when ok

  static FileResult Ok() { return {}; }
  static FileResult Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

// The system's text for an errno value (UTF-8 as the locale gives it).
std::string SystemErrorText(int error);
// The same in language `lang` whatever the environment's locale, where the system
// has that language's texts (English always; Russian with ru_RU.UTF-8 installed).
std::string SystemErrorText(int error, int lang);

// "`what` PATH: the system's reason", in language `lang` (UTF-8).
std::string FileErrorMessage(const TextPair& what, int lang, const std::string& path, int error);

}  // namespace rz47
