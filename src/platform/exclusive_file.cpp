#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/folder_upkeep.h"
#include "platform/platform_texts.h"
#include "platform/unique_fd.h"

namespace rz47 {
namespace {

using platform_texts::kCannotWrite;

constexpr mode_t kPrivateFolderMode = 0700;
// The unnamed file's name: "." + the first name + kUnnamedMark + six random characters.
constexpr std::string_view kUnnamedMark = ".new-";
constexpr std::size_t kRandomLength = 6;
constexpr mode_t kGroupAndOthers = 0077;

// Gives the file at `from` the name `to` unless `to` exists; errno EEXIST when it does.
// The kernel checks and renames in one step; where a file system cannot do that, a
// hard link does the same (it fails rather than replace), and the old name goes.
bool NameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The first sequence number whose name is free now: where the search starts, so a
// folder of many same-second reads is not tried name by name each time.
int FirstFreeSequence(const std::string& folder, const NameInSeries& nameFor) {
  struct stat st {};
  for (int sequence = 1; sequence <= kMaxNamesInSeries; ++sequence) {
    if (::lstat((folder + "/" + nameFor(sequence)).c_str(), &st) != 0 && errno == ENOENT) return sequence;
  }
  return kMaxNamesInSeries + 1;
}

}  // namespace

int MakePrivateFolder(const std::string& folder, ExistingFolder existing) {
  if (folder.empty()) return ENOENT;
  // Each component from the top: those missing are made private; the others are
  // left as they are, since they may be the user's or the system's.
  std::size_t end = folder.find_first_not_of('/');
  while (end != std::string::npos) {
    end = folder.find('/', end);
    const std::string part = folder.substr(0, end);
    const bool last = end == std::string::npos || folder.find_first_not_of('/', end) == std::string::npos;
    if (::mkdir(part.c_str(), kPrivateFolderMode) == 0) {
      if (last) return 0;
    } else if (errno != EEXIST) {
      return errno;
    } else {
      struct stat st {};
      if (::stat(part.c_str(), &st) != 0) return errno;
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      if (last) {
        // Folders made by older versions followed the umask (0755): every account
        // could list and read what they hold.
        if (existing == ExistingFolder::MakePrivate && st.st_uid == ::geteuid() && (st.st_mode & kGroupAndOthers) != 0)
          (void)::chmod(part.c_str(), st.st_mode & 07777 & ~kGroupAndOthers);
        return 0;
      }
    }
    if (end != std::string::npos) end = folder.find_first_not_of('/', end);
  }
  return 0;
}

FileResult CreateFileExclusively(const std::string& folder, const NameInSeries& nameFor, std::string_view contents,
                                 int lang, std::string* createdPath) {
  const std::string firstPath = folder + "/" + nameFor(1);
  const auto fail = [&](int error) { return FileResult::Fail(FileErrorMessage(kCannotWrite, lang, firstPath, error)); };

  // The contents are written under a random hidden name of their own first, so no
  // reader ever sees the file partly written under its real name. mkostemp creates
  // it 0600 whatever the umask.
  std::string tempPath = folder + "/." + nameFor(1) + std::string(kUnnamedMark) + std::string(kRandomLength, 'X');
  Fd file(::mkostemp(tempPath.data(), O_CLOEXEC));
  if (file.get() < 0) return fail(errno);
  const auto failRemoving = [&](int error) {
    ::unlink(tempPath.c_str());
    return fail(error);
  };
  if (!WriteAll(file.get(), contents)) return failRemoving(errno);
  // The data must be on the disk before a name points at it.
  if (::fsync(file.get()) != 0) return failRemoving(errno);
  if (::close(file.release()) != 0) return failRemoving(errno);

  for (int sequence = FirstFreeSequence(folder, nameFor); sequence <= kMaxNamesInSeries; ++sequence) {
    const std::string path = folder + "/" + nameFor(sequence);
    if (NameWithoutReplacing(tempPath, path)) {
      SyncFolder(folder);
      if (createdPath != nullptr) *createdPath = path;
      return FileResult::Ok();
    }
    if (errno != EEXIST) return failRemoving(errno);
  }
  return failRemoving(EEXIST);
}

int RemoveStaleUnnamedFiles(const std::string& folder, std::chrono::seconds age) {
  const auto isUnnamed = [](std::string_view name) {
    return name.starts_with('.') && name.size() >= kUnnamedMark.size() + kRandomLength + 2 &&
           name.substr(name.size() - kRandomLength - kUnnamedMark.size(), kUnnamedMark.size()) == kUnnamedMark;
  };
  return RemoveOwnStaleFiles(folder, isUnnamed, static_cast<std::time_t>(age.count()));
}

}  // namespace rz47
