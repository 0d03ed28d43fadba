/*
 * Passes saves and loads to the inner file system and, after each one that succeeds, remembers the
 * path and its stamp at that moment, which ChangedSinceSeen later compares against.
 */
#include "app/watched_archive_files.h"

namespace rz47 {

FileResult WatchedArchiveFiles::Save(const GridData& grid, const std::string& path, int lang) {
  FileResult result = inner_.Save(grid, path, lang);
  if (result) Remember(path);
  return result;
}

FileResult WatchedArchiveFiles::Load(GridData& grid, const std::string& path, int lang) {
  FileResult result = inner_.Load(grid, path, lang);
  if (result) Remember(path);
  return result;
}

bool WatchedArchiveFiles::ChangedSinceSeen(const std::string& path) const {
  // A path never seen here, or another one, reports no change.
  if (seenPath_.empty() || path != seenPath_) return false;
  const FileStamp now = StampOfFile(path);
  return now.exists && now != seen_;
}

void WatchedArchiveFiles::Remember(const std::string& path) {
  seenPath_ = path;
  seen_ = StampOfFile(path);
}

}  // namespace rz47
