#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/platform_texts.h"
#include "platform/text_pair.h"
#include "platform/unique_fd.h"

namespace rz47 {
namespace {

using platform_texts::kCannotWrite;
constexpr int kTempNameAttempts = 100;

// A symbolic link is replaced at what it points to, so the link survives the save.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Creates a fresh temporary file beside the target; -1 with errno set on failure.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    tempPath = folder + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1));
    // 0666 lets the umask decide the permissions, as for any newly created file.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncFolder(const std::string& folder) {
  // The rename is done; a folder that cannot be flushed (some file systems refuse)
  // leaves the new file in place, so this is best effort.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, std::string_view contents, int lang) {
  return WriteFileAtomically(path, [contents](const PieceWriter& write) { return write(contents); }, lang);
}

FileResult WriteFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                               int lang) {
  FileReplacement file(path);
  if (!file.Ok()) return FileResult::Fail(FileErrorMessage(kCannotWrite, lang, path, file.ErrorNumber()));
  const PieceWriter write = [&file](std::string_view piece) { return file.Write(piece); };
  if (!produce(write)) return FileResult::Fail(FileErrorMessage(kCannotWrite, lang, path, file.ErrorNumber() != 0 ? file.ErrorNumber() : EIO));
  if (!file.Commit()) return FileResult::Fail(FileErrorMessage(kCannotWrite, lang, path, file.ErrorNumber()));
  return FileResult::Ok();
}

FileReplacement::FileReplacement(const std::string& target) : target_(ResolveTarget(target)) {
  const std::size_t slash = target_.rfind('/');
  folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name.empty()) {
    error_ = EISDIR;
    return;
  }
  fd_ = CreateTemporary(folder_, name, tempPath_);
  if (fd_ < 0) {
    error_ = errno;
    tempPath_.clear();
    return;
  }
  // A private file stays private while its new contents are written.
  KeepPermissions();
}

void FileReplacement::KeepPermissions() {
  // Best effort: a file system without permissions (a FAT memory stick) refuses,
  // and the save must still go through.
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd_, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
}

std::string FileReplacement::Error() const { return SystemErrorText(error_); }

bool FileReplacement::Fail(int error) {
  error_ = error;
  return false;
}

bool FileReplacement::Write(std::string_view piece) {
  if (fd_ < 0) return Fail(EBADF);
  return WriteAll(fd_, piece) || Fail(errno);
}

bool FileReplacement::Commit() {
  if (fd_ < 0 || committed_) return Fail(EBADF);
  // A writer that went by the name wrote the same file; should it have put another
  // one there, that one is what gets flushed and renamed.
  struct stat held {}, named {};
  if (::fstat(fd_, &held) != 0) return Fail(errno);
  if (::stat(tempPath_.c_str(), &named) != 0) return Fail(errno);
  if (held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
    const int reopened = ::open(tempPath_.c_str(), O_WRONLY | O_CLOEXEC);
    if (reopened < 0) return Fail(errno);
    ::close(std::exchange(fd_, reopened));
  }
  KeepPermissions();
  // The data must be on the disk before the name points at it.
  if (::fsync(fd_) != 0) return Fail(errno);
  if (::close(std::exchange(fd_, -1)) != 0) return Fail(errno);
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return Fail(errno);
  committed_ = true;
  SyncFolder(folder_);
  return true;
}

}  // namespace rz47
