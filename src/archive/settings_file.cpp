/*
 * Reads and writes the "key=value" settings files. ReadSettings loads a file whole, with
 * kTextFileSizeCap as its limit, and passes both sides of each line to a callback. WriteSettings
 * makes the parent folder, then replaces the file atomically with one line per entry.
 */
#include "archive/settings_file.h"

#include <sstream>

#include "archive/read_store.h"
#include "platform/file_reading.h"

namespace rz47 {

std::string SettingsFile(std::string_view name) {
  const std::string config = ConfigFolder();
  return config.empty() ? std::string() : config + "/" + std::string(name);
}

void ReadSettings(const std::string& path,
                  const std::function<void(std::string_view key, std::string_view value)>& apply) {
  std::string contents;
  // An empty path means there is no configuration folder, so the file is treated like a missing
  // one and apply is never called.
  if (path.empty() || !ReadWholeFile(path, contents, 0, kTextFileSizeCap)) return;
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    // Splitting at the first '=' keeps any later ones in the value: "archive=/a=b" gives the key
    // "archive" and the value "/a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view text = line;
    apply(text.substr(0, equals), text.substr(equals + 1));
  }
}

FileResult WriteSettings(const std::string& path, const std::vector<std::pair<std::string_view, std::string>>& entries,
                         int lang) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    if (FileResult made = MakeFolder(path.substr(0, slash), lang); !made) return made;
  }
  std::string contents;
  for (const auto& [key, value] : entries) contents.append(key).append("=").append(value).append("\n");
  return WriteFileAtomically(path, contents, lang);
}

}  // namespace rz47
