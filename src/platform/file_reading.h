// Reading files whole or front to back in pieces. Failures name the file and give
// the system's reason in the language they were asked in. Any thread (a FileReader
// object: one thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace rz47 {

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

// Reads the whole file, a regular file in one read.
FileResult ReadWholeFile(const std::string& path, FileBytes& contents, int lang);
FileResult ReadWholeFile(const std::string& path, std::string& contents, int lang);

// A file read front to back in pieces, so a large one needs no buffer of its whole
// size. Failures carry ReadWholeFile's messages. One thread.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  FileResult Open(const std::string& path, int lang);
  // The size of a regular file when it was opened; -1 for anything else (a pipe).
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
