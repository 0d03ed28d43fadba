// The program's small settings files: "key=value" lines in the configuration folder
// (how long previous reads are kept, the read options, the export options). A file
// that is missing or cannot be read holds no settings, so each keeps its defaults.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"

namespace rz47 {

// ConfigFolder()/name, or empty when there is no configuration folder.
std::string SettingsFile(std::string_view name);

// Calls `apply` for each "key=value" line of the file, in order.
void ReadSettings(const std::string& path,
                  const std::function<void(std::string_view key, std::string_view value)>& apply);

// Replaces the file with one line per entry, making its folder first.
FileResult WriteSettings(const std::string& path, const std::vector<std::pair<std::string_view, std::string>>& entries,
                         int lang);

}  // namespace rz47
