// A zip archive written front to back into a file, one deflated entry at a time,
// as the .xlsx package needs. An entry's bytes are compressed as they arrive, so
// memory stays flat however large the entry; its local header is filled in with
// the sizes and checksum when the entry ends (the file must be seekable).
//
// No zip64: an entry or the archive over 4 GiB, or more than 65,535 entries, is
// an error. Every entry carries the zip format's earliest date (1 January 1980),
// so the same content gives the same bytes.
//
// Errors are sticky: after the first failure every call returns false and Error()
// says what went wrong. One thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rz47 {

class ZipWriter {
 public:
  // zlib's levels, 1 (fastest) to 9 (smallest).
  explicit ZipWriter(const std::filesystem::path& file, int level);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // Starts entry `name` (ASCII, '/' between folders), ending any open one.
  bool BeginEntry(std::string_view name);
  bool Write(std::string_view bytes);
  bool EndEntry();
  // An entry whose bytes are all at hand.
  bool AddEntry(std::string_view name, std::string_view bytes);
  // Ends the open entry, writes the central directory and closes the file.
  bool Finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t headerOffset = 0;
  };
  struct Deflater;

  bool Fail(std::string what);
  bool Put(const void* bytes, std::size_t count);
  bool Deflate(std::string_view bytes, bool last);

  std::FILE* file_ = nullptr;
  int level_;
  std::unique_ptr<Deflater> deflater_;
  std::vector<Entry> entries_;
  bool entryOpen_ = false;
  std::uint64_t offset_ = 0;
  std::vector<unsigned char> out_;
  std::string error_;
};

}  // namespace rz47
