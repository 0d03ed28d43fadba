#include "platform/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace rz47 {

bool WouldReplaceFile(const std::string& output, const std::string& input) {
  // The writer replaces what a symbolic link leads to, so both names are followed.
  struct stat out {}, in {};
  const bool outputExists = ::stat(output.c_str(), &out) == 0;
  const bool inputExists = ::stat(input.c_str(), &in) == 0;
  if (outputExists && inputExists) return out.st_dev == in.st_dev && out.st_ino == in.st_ino;
  if (outputExists != inputExists) return false;
  std::error_code error;
  const std::filesystem::path a = std::filesystem::weakly_canonical(output, error);
  if (error) return false;
  const std::filesystem::path b = std::filesystem::weakly_canonical(input, error);
  return !error && a == b;
}

}  // namespace rz47
