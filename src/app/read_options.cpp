/*
 * Loads and saves the two read options as key=value settings in one file in the configuration
 * folder.
 */
#include "app/read_options.h"

#include "archive/settings_file.h"

namespace rz47 {
namespace {

constexpr std::string_view kOptionsFile = "read-options.conf";
constexpr std::string_view kReviewKey = "review-before-adding";
constexpr std::string_view kReadAllKey = "read-all-again";

// Options are written as "1" or "0", the same form loading treats as on or off.
std::string Switch(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string ReadOptionsFile() { return SettingsFile(kOptionsFile); }

ReadOptions LoadReadOptions(const std::string& path) {
  ReadOptions options;
  ReadSettings(path, [&options](std::string_view key, std::string_view value) {
    // Only the value "1" turns an option on; any other value or a missing key leaves it false.
    if (key == kReviewKey) options.reviewBeforeAdding = value == "1";
    if (key == kReadAllKey) options.readAllAgain = value == "1";
  });
  return options;
}

FileResult SaveReadOptions(const std::string& path, const ReadOptions& options, int lang) {
  return WriteSettings(path, {{kReviewKey, Switch(options.reviewBeforeAdding)}, {kReadAllKey, Switch(options.readAllAgain)}},
                       lang);
}

}  // namespace rz47
