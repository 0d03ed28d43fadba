/*
 * Reads regular files within a size cap, either whole into one buffer or in pieces through
 * FileReader. Both go through OpenRegular, which checks the name, opens without blocking, checks
 * the descriptor again and then makes it blocking. ReadWholeFile sizes its buffer from the file's
 * stat size plus one, doubles it if the file grows, and turns running out of memory into
 * FileTooLarge. Buffers of 4 MiB and up are anonymous mappings and smaller ones come from new[];
 * FileBuffer remembers which, so each is freed the matching way.
 */
#include "platform/file_reading.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "platform/text_pair.h"
#include "platform/unique_fd.h"

namespace rz47 {
namespace {

constexpr TextPair kCannotRead{"Не удалось прочитать файл ", "Cannot read the file "};
constexpr TextPair kNotRegular{"это не обычный файл (устройство или канал)",
                               "not a regular file (a device or a pipe)"};
constexpr TextPair kTooLarge{"Файл слишком велик: ", "The file is too large: "};
constexpr TextPair kOverCap{"больше ", "over "};
constexpr TextPair kNoMemory{"не хватает памяти", "not enough memory to load it"};
constexpr TextPair kGiB{" ГиБ", " GiB"};
constexpr TextPair kMiB{" МиБ", " MiB"};
// std::size_t{4} << 20 is 4194304 bytes.
constexpr std::size_t kMappedBufferFrom = std::size_t{4} << 20;

std::unique_ptr<char[], FileBuffer> NewBuffer(std::size_t size) {
  if (size >= kMappedBufferFrom) {
    // When the mapping fails, the buffer falls back to new[], whose bad_alloc the caller catches.
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      return {static_cast<char*>(mapped), FileBuffer{size}};
    }
  }
  return {new char[size], FileBuffer{}};
}

FileResult CannotRead(const std::string& path, int lang, int error) {
  return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, error));
}

FileResult TooLarge(const std::string& path, int lang, std::uint64_t sizeCap) {
  // A cap that is a whole number of GiB is shown in GiB, any other in MiB: kArchiveSizeCap (64 <<
  // 30) gives "64 GiB", kTextFileSizeCap (16 << 20) gives "16 MiB".
  const bool gib = sizeCap % (std::uint64_t{1} << 30) == 0;
  const std::uint64_t amount = gib ? sizeCap >> 30 : sizeCap >> 20;
  return FileResult::Fail(std::string(PickUtf8(kTooLarge, lang)) + path + " (" +
                          std::string(PickUtf8(kOverCap, lang)) + std::to_string(amount) +
                          std::string(PickUtf8(gib ? kGiB : kMiB, lang)) + ")");
}

// What the status of a file to be read says against reading it.
FileResult CheckReadable(const struct stat& st, const std::string& path, int lang, std::uint64_t sizeCap) {
  // A directory gets the system's EISDIR text; other non-regular files get this file's own
  // message.
  if (S_ISDIR(st.st_mode)) return CannotRead(path, lang, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return FileResult::Fail(std::string(PickUtf8(kCannotRead, lang)) + path + ": " +
                            std::string(PickUtf8(kNotRegular, lang)));
  }
  if (static_cast<std::uint64_t>(st.st_size) > sizeCap) return TooLarge(path, lang, sizeCap);
  return FileResult::Ok();
}

// Opens a regular file within `sizeCap` for reading: its descriptor goes to `fd`
// (the caller's to close), its size to `size`. The name is looked at before the
// open, since opening a FIFO without a writer waits for one for ever; the open itself
// does not wait either, and the descriptor is checked again in case the name changed
// hands in between.
FileResult OpenRegular(const std::string& path, int lang, std::uint64_t sizeCap, int& fd, std::uint64_t& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return CannotRead(path, lang, errno);
  if (FileResult readable = CheckReadable(st, path, lang, sizeCap); !readable) return readable;
  Fd opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (opened.get() < 0) return CannotRead(path, lang, errno);
  if (::fstat(opened.get(), &st) != 0) return CannotRead(path, lang, errno);
  if (FileResult readable = CheckReadable(st, path, lang, sizeCap); !readable) return readable;
  const int flags = ::fcntl(opened.get(), F_GETFL);
  // O_NONBLOCK only guarded the open; the reads that follow should wait for data rather than fail
  // with EAGAIN.
  if (flags < 0 || ::fcntl(opened.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return CannotRead(path, lang, errno);
  size = static_cast<std::uint64_t>(st.st_size);
  fd = opened.release();
  return FileResult::Ok();
}

}  // namespace

void FileBuffer::operator()(char* data) const {
  if (mappedSize > 0) ::munmap(data, mappedSize);
  else delete[] data;
}

FileResult FileTooLarge(const std::string& path, int lang) {
  return FileResult::Fail(std::string(PickUtf8(kTooLarge, lang)) + path + " (" +
                          std::string(PickUtf8(kNoMemory, lang)) + ")");
}

FileResult ReadWholeFile(const std::string& path, FileBytes& contents, int lang, std::uint64_t sizeCap) {
  int descriptor = -1;
  std::uint64_t size = 0;
  if (FileResult opened = OpenRegular(path, lang, sizeCap, descriptor, size); !opened) return opened;
  Fd fd(descriptor);

  try {
    // Room for the whole file plus one byte, so the end shows in one read; a file
    // that grows meanwhile is read on in pieces, up to the cap.
    std::size_t capacity = static_cast<std::size_t>(size) + 1;
    auto data = NewBuffer(capacity);
    std::size_t used = 0;
    for (;;) {
      // A full buffer means the file grew past its stat size: 1001 bytes filled becomes a
      // 2002-byte buffer, unless the bytes already read are over the cap.
      if (used == capacity) {
        if (used > sizeCap) return TooLarge(path, lang, sizeCap);
        auto bigger = NewBuffer(capacity * 2);
        std::memcpy(bigger.get(), data.get(), used);
        // Assigning the new buffer frees the old one through its own deleter.
        data = std::move(bigger);
        capacity *= 2;
      }
      ssize_t got = ::read(fd.get(), data.get() + used, capacity - used);
      if (got < 0) {
        if (errno == EINTR) continue;
        return CannotRead(path, lang, errno);
      }
      if (got == 0) break;
      used += static_cast<std::size_t>(got);
    }
    // The last read can carry the total past the cap without filling the buffer, so the cap is
    // checked once more.
    if (used > sizeCap) return TooLarge(path, lang, sizeCap);
    contents.data = std::move(data);
    contents.size = used;
  } catch (const std::bad_alloc&) {
    return FileTooLarge(path, lang);
  }
  return FileResult::Ok();
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

FileResult FileReader::Open(const std::string& path, int lang, std::uint64_t sizeCap) {
  path_ = path;
  lang_ = lang;
  int descriptor = -1;
  std::uint64_t size = 0;
  if (FileResult opened = OpenRegular(path, lang, sizeCap, descriptor, size); !opened) return opened;
  regularSize_ = static_cast<std::int64_t>(size);
  // The previous descriptor is closed only after the new file opened, so a failed Open leaves the
  // earlier file readable.
  if (fd_ >= 0) ::close(fd_);
  fd_ = descriptor;
  return FileResult::Ok();
}

FileResult FileReader::Read(char* into, std::size_t count, std::size_t& got) {
  got = 0;
  for (;;) {
    // One read per call, so `got` can be less than `count` before the end; only 0 marks the end.
    const ssize_t n = ::read(fd_, into, count);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return FileResult::Ok();
    }
    if (errno != EINTR) return FileResult::Fail(FileErrorMessage(kCannotRead, lang_, path_, errno));
  }
}

FileResult ReadWholeFile(const std::string& path, std::string& contents, int lang, std::uint64_t sizeCap) {
  FileBytes bytes;
  // The bytes are read into a FileBuffer first and then copied, so for a moment the file is held
  // twice.
  FileResult result = ReadWholeFile(path, bytes, lang, sizeCap);
  if (!result) return result;
  try {
    contents.assign(bytes.view());
  } catch (const std::bad_alloc&) {
    return FileTooLarge(path, lang);
  }
  return result;
}

}  // namespace rz47
