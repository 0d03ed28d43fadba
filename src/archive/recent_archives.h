// The archives last opened or saved, for the File menu's "Open recent": newest first,
// at most kRecentArchivesCapacity, each file once. Two spellings of one file (a
// relative path, "..", a doubled separator, a symbolic link on the way) are the same
// entry: every path is kept absolute and canonical. Between runs the list lives in
// recent-archives.conf in the configuration folder ("archive=PATH" lines, newest
// first); a line that is damaged, relative, repeated or past the capacity is
// dropped, and a missing file gives an empty list. UI-free; one thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace rz47 {

inline constexpr std::size_t kRecentArchivesCapacity = 8;

// The absolute, canonical spelling of `path` (operating-system bytes): symbolic links,
// "." and ".." resolved as far as the path exists. Empty for a relative path or one
// that cannot be written on a line of the list.
std::string RecentArchiveKey(const std::string& path);

class RecentArchives {
 public:
  RecentArchives() = default;
  // The entries as a file lists them, newest first, under the list's rules.
  explicit RecentArchives(const std::vector<std::string>& newestFirst);

  const std::vector<std::string>& Paths() const { return paths_; }
  bool Empty() const { return paths_.empty(); }

  // `path` becomes the newest entry; an older entry of the same file goes, and the
  // oldest one when the list is full. A relative path is not remembered.
  void Push(const std::string& path);
  // The entry at `place` (0: the newest) to open. A file that `exists` says is gone
  // is taken off the list and comes back with `gone` set; past the end: an empty path.
  struct Pick {
    std::string path;
    bool gone = false;
  };
  Pick PickToOpen(std::size_t place, const std::function<bool(const std::string&)>& exists);

  friend bool operator==(const RecentArchives&, const RecentArchives&) = default;

 private:
  std::vector<std::string> paths_;  // canonical, unique, newest first
};

// The list's file in the configuration folder, or empty when there is no folder.
std::string RecentArchivesFile();
RecentArchives LoadRecentArchives(const std::string& path);
FileResult SaveRecentArchives(const std::string& path, const RecentArchives& recent, int lang);

}  // namespace rz47
