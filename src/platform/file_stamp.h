// What a file looked like when last seen (which file, how long, when written), so a
// program can tell whether another program replaced or rewrote it since. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace rz47 {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since 1970
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file `path` leads to (links followed); `exists` is false when it
// cannot be looked at.
FileStamp StampOfFile(const std::string& path);

}  // namespace rz47
