#include "platform/file_reading.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/text_pair.h"
#include "platform/unique_fd.h"

namespace rz47 {
namespace {

constexpr TextPair kCannotRead{"Не удалось прочитать файл ", "Cannot read the file "};
constexpr std::size_t kMappedBufferFrom = std::size_t{4} << 20;

std::unique_ptr<char[], FileBuffer> NewBuffer(std::size_t size) {
  if (size >= kMappedBufferFrom) {
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      return {static_cast<char*>(mapped), FileBuffer{size}};
    }
  }
  return {new char[size], FileBuffer{}};
}

}  // namespace

void FileBuffer::operator()(char* data) const {
  if (mappedSize > 0) ::munmap(data, mappedSize);
  else delete[] data;
}

FileResult ReadWholeFile(const std::string& path, FileBytes& contents, int lang) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, errno));
  if (S_ISDIR(st.st_mode)) return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, EISDIR));

  // Room for the whole regular file plus one byte, so the end shows in one read;
  // anything else (a pipe, a file that grows meanwhile) is read in pieces.
  std::size_t capacity = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{1} << 16;
  auto data = NewBuffer(capacity);
  std::size_t used = 0;
  for (;;) {
    if (used == capacity) {
      auto bigger = NewBuffer(capacity * 2);
      std::memcpy(bigger.get(), data.get(), used);
      data = std::move(bigger);
      capacity *= 2;
    }
    ssize_t got = ::read(fd.get(), data.get() + used, capacity - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, errno));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  contents.data = std::move(data);
  contents.size = used;
  return FileResult::Ok();
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

FileResult FileReader::Open(const std::string& path, int lang) {
  path_ = path;
  lang_ = lang;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, errno));
  if (S_ISDIR(st.st_mode)) return FileResult::Fail(FileErrorMessage(kCannotRead, lang, path, EISDIR));
  regularSize_ = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : -1;
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd.release();
  return FileResult::Ok();
}

FileResult FileReader::Read(char* into, std::size_t count, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, into, count);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return FileResult::Ok();
    }
    if (errno != EINTR) return FileResult::Fail(FileErrorMessage(kCannotRead, lang_, path_, errno));
  }
}

FileResult ReadWholeFile(const std::string& path, std::string& contents, int lang) {
  FileBytes bytes;
  FileResult result = ReadWholeFile(path, bytes, lang);
  if (result) contents.assign(bytes.view());
  return result;
}

}  // namespace rz47
