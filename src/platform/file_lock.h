// An exclusive lock on a file that lasts as long as the object, or as long as the
// process: the system drops it when the process ends, however it ends (a crash, a
// kill). So a lock that can be taken tells that its last holder is gone.
// Any thread; one object per lock.
#pragma once

#include <memory>
#include <string>

#include "platform/atomic_file.h"

namespace rz47 {

class FileLock {
 public:
  enum class Create { IfMissing, Never };

  // The lock on `path` (made when missing, if `create` allows), or null: `error`
  // then says why in language `lang`, or stays empty when another process holds it.
  static std::unique_ptr<FileLock> TryTake(const std::string& path, Create create, FileResult& error, int lang);
  // The same when why does not matter.
  static std::unique_ptr<FileLock> TryTake(const std::string& path, Create create);

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Releases the lock; the file stays unless Remove was called.
  ~FileLock();

  const std::string& Path() const { return path_; }
  // Deletes the file while the lock is still held, so no one takes it in between.
  void Remove();

 private:
  FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

}  // namespace rz47
