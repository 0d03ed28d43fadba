/*
 * Writes a zip archive front to back, entry by entry, compressing each with raw deflate.
 * BeginEntry writes a local header with zero checksum and sizes, Write feeds bytes through the
 * checksum and the compressor, and EndEntry seeks back to patch the real values into that header.
 * Finish closes any open entry, appends the central directory from the kept entry list and the end
 * record, then closes the file. Failures are sticky: Fail keeps the first message and later calls
 * return false. No zip64 fields are written, so the archive, each entry and the entry count stay
 * within 32 and 16 bits.
 */
#include "output/zip_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace rz47 {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;  // deflate
constexpr std::uint16_t kMethodDeflate = 8;
// MS-DOS date fields: years since 1980 from bit 9, month from bit 5, day in the low bits; the time
// field is written as 0.
constexpr std::uint16_t kDate1980 = (0 << 9) | (1 << 5) | 1;  // year 1980, January, the 1st
constexpr std::size_t kLocalHeaderSize = 30;
// Signature, version, flags, method, time and date take 4 + 2 + 2 + 2 + 2 + 2 = 14 bytes ahead of
// the CRC.
constexpr std::size_t kCrcOffsetInLocalHeader = 14;
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxEntries = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kChunk = 256 * 1024;

// Little-endian fields, as every zip structure stores them.
class Fields {
 public:
  Fields& U16(std::uint16_t v) {
    bytes_.push_back(static_cast<unsigned char>(v));
    bytes_.push_back(static_cast<unsigned char>(v >> 8));
    return *this;
  }
  // Low half first, keeping the whole value little-endian.
  Fields& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
  Fields& Text(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  Fields& Append(const Fields& other) {
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    return *this;
  }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// crc, compressed size, size: the part of a local header known only at the end.
Fields SizesFields(std::uint32_t crc, std::uint64_t compressed, std::uint64_t size) {
  Fields f;
  f.U32(crc).U32(static_cast<std::uint32_t>(compressed)).U32(static_cast<std::uint32_t>(size));
  return f;
}

}  // namespace

// Created on the first entry and reused through deflateReset; ready records a successful init, so
// deflateEnd runs only on an initialised stream.
struct ZipWriter::Deflater {
  z_stream stream{};
  bool ready = false;
  ~Deflater() {
    if (ready) deflateEnd(&stream);
  }
};

ZipWriter::ZipWriter(const std::filesystem::path& file, int level) : level_(level), out_(kChunk) {
  file_ = std::fopen(file.c_str(), "wb");
  if (file_ == nullptr) Fail(std::strerror(errno));
}

ZipWriter::~ZipWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ZipWriter::Fail(std::string what) {
  if (error_.empty()) error_ = std::move(what);
  return false;
}

bool ZipWriter::Put(const void* bytes, std::size_t count) {
  if (count == 0) return Ok();
  if (std::fwrite(bytes, 1, count, file_) != count) return Fail(std::strerror(errno));
  offset_ += count;
  // Every later header offset and the directory offset are stored in 32 bits, so the archive may
  // not pass that.
  if (offset_ > kMax32) return Fail("the workbook would be larger than 4 GiB");
  return true;
}

bool ZipWriter::BeginEntry(std::string_view name) {
  // Opening an entry first closes the previous one, patching its header.
  if (!Ok() || (entryOpen_ && !EndEntry())) return false;
  // The end record stores the entry count in 16 bits.
  if (entries_.size() == kMaxEntries) return Fail("too many parts in the workbook");
  entries_.push_back({std::string(name), 0, 0, 0, offset_});
  Fields header;
  header.U32(kLocalHeaderSignature).U16(kVersionNeeded).U16(0).U16(kMethodDeflate).U16(0).U16(kDate1980);
  header.Append(SizesFields(0, 0, 0));  // filled in by EndEntry
  header.U16(static_cast<std::uint16_t>(name.size())).U16(0).Text(name);
  if (!Put(header.Bytes().data(), header.Bytes().size())) return false;

  if (!deflater_) deflater_ = std::make_unique<Deflater>();
  Deflater& d = *deflater_;
  // Raw deflate (negative window bits): the zip headers carry the checksum.
  const int status = d.ready ? deflateReset(&d.stream)
                             : deflateInit2(&d.stream, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  if (status != Z_OK) return Fail("cannot start compressing");
  d.ready = true;
  entryOpen_ = true;
  return true;
}

// With Z_NO_FLUSH the loop ends once deflate leaves output space unused, which means it has taken
// all the input; with Z_FINISH it repeats until the stream end is written. Each round's output
// goes straight to the file and into the entry's compressed size.
bool ZipWriter::Deflate(std::string_view bytes, bool last) {
  z_stream& z = deflater_->stream;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  Entry& entry = entries_.back();
  for (;;) {
    z.next_out = out_.data();
    z.avail_out = static_cast<uInt>(out_.size());
    const int status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_STREAM_ERROR) return Fail("compression failed");
    const std::size_t produced = out_.size() - z.avail_out;
    entry.compressed += produced;
    if (!Put(out_.data(), produced)) return false;
    if (last ? status == Z_STREAM_END : z.avail_out != 0) return true;
  }
}

bool ZipWriter::Write(std::string_view bytes) {
  if (!Ok()) return false;
  if (!entryOpen_) return Fail("no open part");
  Entry& entry = entries_.back();
  // zlib counts in uInt: hand larger blocks over in pieces.
  while (!bytes.empty()) {
    // Pieces of at most 256 KiB keep every length within zlib's uInt.
    const std::string_view piece = bytes.substr(0, kChunk);
    entry.crc = static_cast<std::uint32_t>(
        crc32(entry.crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size())));
    // The size check comes before compressing, so no byte past the 32-bit limit is written.
    entry.size += piece.size();
    if (entry.size > kMax32) return Fail("a part of the workbook would be larger than 4 GiB");
    if (!Deflate(piece, false)) return false;
    bytes.remove_prefix(piece.size());
  }
  return true;
}

bool ZipWriter::EndEntry() {
  if (!Ok()) return false;
  if (!entryOpen_) return true;
  // Cleared before the final flush so a failure here is not retried by a later call.
  entryOpen_ = false;
  if (!Deflate({}, true)) return false;
  const Entry& entry = entries_.back();
  const Fields sizes = SizesFields(entry.crc, entry.compressed, entry.size);
  // Patching does not change offset_; the seek back to the end puts the next write after the data
  // again.
  const auto at = static_cast<long>(entry.headerOffset + kCrcOffsetInLocalHeader);
  if (std::fseek(file_, at, SEEK_SET) != 0 ||
      std::fwrite(sizes.Bytes().data(), 1, sizes.Bytes().size(), file_) != sizes.Bytes().size() ||
      std::fseek(file_, 0, SEEK_END) != 0) {
    return Fail(std::strerror(errno));
  }
  return true;
}

bool ZipWriter::AddEntry(std::string_view name, std::string_view bytes) {
  return BeginEntry(name) && Write(bytes) && EndEntry();
}

bool ZipWriter::Finish() {
  if (!EndEntry()) return false;
  const std::uint64_t directoryOffset = offset_;
  for (const Entry& e : entries_) {
    Fields entry;
    // Version made by and version needed are both 20; the flags are 0.
    entry.U32(kCentralHeaderSignature).U16(kVersionNeeded).U16(kVersionNeeded).U16(0).U16(kMethodDeflate);
    entry.U16(0).U16(kDate1980).Append(SizesFields(e.crc, e.compressed, e.size));
    entry.U16(static_cast<std::uint16_t>(e.name.size()));
    entry.U16(0).U16(0).U16(0).U16(0).U32(0);  // extra, comment, disk, internal and external attributes
    entry.U32(static_cast<std::uint32_t>(e.headerOffset)).Text(e.name);
    if (!Put(entry.Bytes().data(), entry.Bytes().size())) return false;
  }
  const std::uint64_t directorySize = offset_ - directoryOffset;
  Fields end;
  end.U32(kEndSignature).U16(0).U16(0);
  end.U16(static_cast<std::uint16_t>(entries_.size())).U16(static_cast<std::uint16_t>(entries_.size()));
  end.U32(static_cast<std::uint32_t>(directorySize)).U32(static_cast<std::uint32_t>(directoryOffset)).U16(0);
  if (!Put(end.Bytes().data(), end.Bytes().size())) return false;
  // file_ is cleared before closing so the destructor cannot close it again, whether or not
  // closing succeeds.
  std::FILE* f = file_;
  file_ = nullptr;
  // Flushing first reports a buffered write that fails, which would otherwise be lost.
  if (std::fflush(f) != 0) {
    std::fclose(f);
    return Fail(std::strerror(errno));
  }
  if (std::fclose(f) != 0) return Fail(std::strerror(errno));
  return true;
}

}  // namespace rz47
