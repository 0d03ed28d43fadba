// What the main window's export adds to the table's sheets: the option "Лист
// статистики при экспорте" / "Statistics sheet in exports", remembered between runs
// in the configuration folder (export-options.conf: one "name=0|1" line; a missing
// file or line leaves it off, which is the plain export). UI-free.
#pragma once

#include <string>

#include "platform/atomic_file.h"
#include "platform/text_pair.h"

namespace rz47 {

inline constexpr TextPair kStatisticsSheetItem{"Лист статистики при экспорте", "Statistics sheet in exports"};

struct ExportPreferences {
  bool statisticsSheet = false;
  friend bool operator==(const ExportPreferences&, const ExportPreferences&) = default;
};

// The preferences file in the configuration folder, or empty when there is no folder.
std::string ExportPreferencesFile();
ExportPreferences LoadExportPreferences(const std::string& path);
FileResult SaveExportPreferences(const std::string& path, const ExportPreferences& preferences, int lang);

}  // namespace rz47
