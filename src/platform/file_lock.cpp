/*
 * Holds an exclusive, non-blocking flock for as long as the object lives. TryTake opens the file
 * (falling back to read-only when writing is refused), then tries the lock once, and tells a lock
 * held elsewhere (no message) apart from a real failure (a message).
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text_pair.h"

namespace rz47 {
namespace {

constexpr TextPair kCannotLock{"Не удалось открыть файл ", "Cannot open the file "};

}  // namespace

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Create create) {
  FileResult ignored;
  // The message is discarded, so callers of this form see only null or a lock.
  return TryTake(path, create, ignored, 0);
}

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Create create, FileResult& result, int lang) {
  FileResult* error = &result;
  if (error != nullptr) *error = FileResult::Ok();
  // O_CREAT is added only for IfMissing; the 0600 mode matters only when the open creates the
  // file.
  const int flags = O_RDWR | O_CLOEXEC | (create == Create::IfMissing ? O_CREAT : 0);
  int fd = ::open(path.c_str(), flags, 0600);
  // A lock file we may not write to can still be locked for reading.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) {
      *error = FileResult::Fail(std::string(PickUtf8(kCannotLock, lang)) + path + ": " + SystemErrorText(errno, lang));
    }
    return nullptr;
  }
  int locked;
  // A signal that interrupts flock does not count as a failure; the lock is tried again.
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int lockError = errno;
    ::close(fd);
    // EWOULDBLOCK means another process holds the lock, so the result stays Ok and the caller can
    // tell waiting from failing.
    if (error != nullptr && lockError != EWOULDBLOCK) {
      *error =
          FileResult::Fail(std::string(PickUtf8(kCannotLock, lang)) + path + ": " + SystemErrorText(lockError, lang));
    }
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(path, fd));
}

FileLock::~FileLock() { ::close(fd_); }

// The descriptor and its lock stay open until the destructor, so the name goes before the lock is
// dropped.
void FileLock::Remove() { ::unlink(path_.c_str()); }

}  // namespace rz47
