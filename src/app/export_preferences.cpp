/*
 * Reads and writes the single statistics-sheet flag through the shared settings-file helpers,
 * under one key in export-options.conf.
 */
#include "app/export_preferences.h"

#include "archive/settings_file.h"

namespace rz47 {
namespace {

constexpr std::string_view kPreferencesFile = "export-options.conf";
constexpr std::string_view kStatisticsSheetKey = "statistics-sheet";

}  // namespace

std::string ExportPreferencesFile() { return SettingsFile(kPreferencesFile); }

ExportPreferences LoadExportPreferences(const std::string& path) {
  ExportPreferences preferences;
  ReadSettings(path, [&preferences](std::string_view key, std::string_view value) {
    // Only the exact value 1 turns it on, so 0, true or an empty value all read as off; other keys
    // are ignored.
    if (key == kStatisticsSheetKey) preferences.statisticsSheet = value == "1";
  });
  return preferences;
}

FileResult SaveExportPreferences(const std::string& path, const ExportPreferences& preferences, int lang) {
  return WriteSettings(path, {{kStatisticsSheetKey, preferences.statisticsSheet ? "1" : "0"}}, lang);
}

}  // namespace rz47
