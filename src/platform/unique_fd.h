// A file descriptor closed on every way out of a scope. Internal to platform/.
#pragma once

#include <unistd.h>

#include <utility>

namespace rz47 {

// Closes a descriptor on every way out; release() hands it over.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace rz47
