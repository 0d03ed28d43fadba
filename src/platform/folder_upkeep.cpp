/*
 * SyncFolder flushes a folder's entries, so a name just given survives a crash.
 * RemoveOwnStaleFiles unlinks the entries that pass the caller's test and are regular files of
 * this account, not written for `ageSeconds`, and returns how many went. Any failure skips an
 * entry, or the whole folder, and is not reported.
 */
#include "platform/folder_upkeep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace rz47 {

void SyncFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

int RemoveOwnStaleFiles(const std::string& folder, const std::function<bool(std::string_view name)>& isLeftover,
                        std::time_t ageSeconds) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return 0;
  }
  const std::time_t now = std::time(nullptr);
  const uid_t me = ::geteuid();
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isLeftover(entry->d_name)) continue;
    struct stat st {};
    // Links are not followed, so a symbolic link named like a leftover is judged as a link and
    // fails S_ISREG.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me || now - st.st_mtime < ageSeconds) continue;
    if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace rz47
