/*
 * Records which file a path leads to, its size and its write time, all taken from one stat call.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace rz47 {

FileStamp StampOfFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  constexpr std::int64_t kNsPerSecond = 1'000'000'000;
  // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec};
}

}  // namespace rz47
