// Reading files whole or front to back in pieces. Only regular files are read: a
// device or a FIFO named as an input is refused at once (it could block for ever or
// never end), and so is a file larger than the cap its reader gives. Failures name
// the file and give the system's reason in the language they were asked in. Any
// thread (a FileReader object: one thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace rz47 {

// The largest archive read. The format bounds nothing in practice (32-bit counts and
// lengths), so the cap comes from what the program can have written: it saves a
// table it held in memory, and a million rows (the scale it is built for) make about
// 100 MB. A 64 GiB archive would have needed a table of tens of gigabytes; anything
// larger is not one of ours, or cannot be loaded anyway.
inline constexpr std::uint64_t kArchiveSizeCap = std::uint64_t{64} << 30;
// The largest small text input (materials file, settings, gauge fixture, session
// dump): the largest the program writes is a dump of a full archive read, well under
// a megabyte.
inline constexpr std::uint64_t kTextFileSizeCap = std::uint64_t{16} << 20;

// A file's bytes, in a buffer that is not cleared before the read fills it. A large
// one is mapped memory of its own, given back whole when freed. (Not on huge pages:
// finding them stalled a read by up to a second when memory was fragmented.)
struct FileBuffer {
  std::size_t mappedSize = 0;  // 0: allocated with new[]
  void operator()(char* data) const;
};

struct FileBytes {
  std::unique_ptr<char[], FileBuffer> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// Reads the whole regular file, refused when larger than `sizeCap` bytes or when
// memory for it runs out.
FileResult ReadWholeFile(const std::string& path, FileBytes& contents, int lang,
                         std::uint64_t sizeCap = kArchiveSizeCap);
FileResult ReadWholeFile(const std::string& path, std::string& contents, int lang,
                         std::uint64_t sizeCap = kArchiveSizeCap);

// "The file is too large: PATH", for a reader that ran out of memory on a file that
// was within its cap.
FileResult FileTooLarge(const std::string& path, int lang);

// A regular file read front to back in pieces, so a large one needs no buffer of its
// whole size. Failures carry ReadWholeFile's messages. One thread.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  FileResult Open(const std::string& path, int lang, std::uint64_t sizeCap = kArchiveSizeCap);
  // The file's size when it was opened.
  std::int64_t RegularSize() const { return regularSize_; }
  // Reads up to `count` bytes into `into`; `got` is 0 at the end of the file.
  FileResult Read(char* into, std::size_t count, std::size_t& got);

 private:
  int fd_ = -1;
  std::int64_t regularSize_ = -1;
  std::string path_;
  int lang_ = 0;
};

}  // namespace rz47
