#include "app/export_preferences.h"

#include <sstream>
#include <string_view>

#include "archive/read_store.h"

namespace rz47 {
namespace {

constexpr std::string_view kPreferencesFile = "export-options.conf";
constexpr std::string_view kStatisticsSheetKey = "statistics-sheet=";

}  // namespace

std::string ExportPreferencesFile() {
  const std::string config = ConfigFolder();
  return config.empty() ? std::string() : config + "/" + std::string(kPreferencesFile);
}

ExportPreferences LoadExportPreferences(const std::string& path) {
  ExportPreferences preferences;
  std::string contents;
  if (path.empty() || !ReadWholeFile(path, contents, 0)) return preferences;
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    const std::string_view text = line;
    if (text.starts_with(kStatisticsSheetKey)) {
      preferences.statisticsSheet = text.substr(kStatisticsSheetKey.size()) == "1";
    }
  }
  return preferences;
}

FileResult SaveExportPreferences(const std::string& path, const ExportPreferences& preferences, int lang) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    if (FileResult made = MakeFolder(path.substr(0, slash), lang); !made) return made;
  }
  return WriteFileAtomically(path, std::string(kStatisticsSheetKey) + (preferences.statisticsSheet ? "1" : "0") + "\n",
                             lang);
}

}  // namespace rz47
