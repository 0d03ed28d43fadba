#include "app/read_options.h"

#include <sstream>
#include <string_view>

#include "archive/read_store.h"

namespace rz47 {
namespace {

constexpr std::string_view kOptionsFile = "read-options.conf";
constexpr std::string_view kReviewKey = "review-before-adding=";
constexpr std::string_view kReadAllKey = "read-all-again=";

std::string Line(std::string_view key, bool on) { return std::string(key) + (on ? "1" : "0") + "\n"; }

}  // namespace

std::string ReadOptionsFile() {
  const std::string config = ConfigFolder();
  return config.empty() ? std::string() : config + "/" + std::string(kOptionsFile);
}

ReadOptions LoadReadOptions(const std::string& path) {
  ReadOptions options;
  std::string contents;
  if (path.empty() || !ReadWholeFile(path, contents, 0)) return options;
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    const std::string_view text = line;
    if (text.starts_with(kReviewKey)) options.reviewBeforeAdding = text.substr(kReviewKey.size()) == "1";
    if (text.starts_with(kReadAllKey)) options.readAllAgain = text.substr(kReadAllKey.size()) == "1";
  }
  return options;
}

FileResult SaveReadOptions(const std::string& path, const ReadOptions& options, int lang) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    if (FileResult made = MakeFolder(path.substr(0, slash), lang); !made) return made;
  }
  return WriteFileAtomically(path, Line(kReviewKey, options.reviewBeforeAdding) + Line(kReadAllKey, options.readAllAgain),
                             lang);
}

}  // namespace rz47
