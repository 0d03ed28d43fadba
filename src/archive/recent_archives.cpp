/*
 * Keeps the list of recently opened archives. RecentArchiveKey gives each path one absolute
 * spelling. Push puts that key first and cuts the list to capacity. PickToOpen drops an entry
 * whose file the caller reports gone. LoadRecentArchives gathers the "archive" values of the
 * settings file in file order and rebuilds the list through the constructor, so every stored line
 * passes the same rules as Push. SaveRecentArchives writes Paths back, newest first, so a save
 * followed by a load gives an equal list.
 */
#include "archive/recent_archives.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "archive/settings_file.h"

namespace rz47 {
namespace {

constexpr std::string_view kRecentFile = "recent-archives.conf";
constexpr std::string_view kArchiveKey = "archive";

}  // namespace

std::string RecentArchiveKey(const std::string& path) {
  namespace fs = std::filesystem;
  // One entry is one line of the file.
  if (path.empty() || path.find('\n') != std::string::npos) return {};
  const fs::path given(path);
  if (!given.is_absolute()) return {};
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and normalises the rest, so a file
  // not yet made still gets a key.
  const fs::path canonical = fs::weakly_canonical(given, error);
  // A folder on the way that cannot be looked into still has one plain spelling.
  return (error ? given.lexically_normal() : canonical).string();
}

RecentArchives::RecentArchives(const std::vector<std::string>& newestFirst) {
  // Pushing oldest first keeps the newest of repeated entries where the file has it.
  for (auto entry = newestFirst.rbegin(); entry != newestFirst.rend(); ++entry) Push(*entry);
}

void RecentArchives::Push(const std::string& path) {
  const std::string key = RecentArchiveKey(path);
  if (key.empty()) return;
  // Erasing the key before inserting keeps each file once. With eight entries, pushing a ninth new
  // path makes nine, and the resize drops the oldest.
  std::erase(paths_, key);
  paths_.insert(paths_.begin(), key);
  if (paths_.size() > kRecentArchivesCapacity) paths_.resize(kRecentArchivesCapacity);
}

RecentArchives::Pick RecentArchives::PickToOpen(std::size_t place,
                                                const std::function<bool(const std::string&)>& exists) {
  if (place >= paths_.size()) return {};
  Pick pick{paths_[place], false};
  if (!exists(pick.path)) {
    // The erase happens here, so a second call with the same place sees the entry that moved up
    // into it.
    paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(place));
    pick.gone = true;
  }
  return pick;
}

std::string RecentArchivesFile() { return SettingsFile(kRecentFile); }

RecentArchives LoadRecentArchives(const std::string& path) {
  std::vector<std::string> entries;
  ReadSettings(path, [&entries](std::string_view key, std::string_view value) {
    if (key == kArchiveKey) entries.emplace_back(value);
  });
  return RecentArchives(entries);
}

FileResult SaveRecentArchives(const std::string& path, const RecentArchives& recent, int lang) {
  std::vector<std::pair<std::string_view, std::string>> lines;
  for (const std::string& archive : recent.Paths()) lines.emplace_back(kArchiveKey, archive);
  return WriteSettings(path, lines, lang);
}

}  // namespace rz47
