// Atomic replacement of a file, and the result type of file operations.
//
// WriteFileAtomically writes the new contents to a temporary file in the target's
// own folder, flushes it to the disk, renames it over the target and flushes the
// folder. A reader (or a crash, or a killed process) therefore sees either the old
// file or the complete new one, never a mix. On failure the old file is intact, the
// temporary file is removed and the result says why. A symbolic link is followed:
// the link stays and the file it points to is replaced. The replaced file's
// permission bits carry over; a new file gets those the umask leaves.
// FileReplacement does the same for contents another library writes by file name.
// Paths are the operating system's bytes (UTF-8 on Linux). Any thread; two writers
// of the same target at once end with one of the two complete files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rz47 {

// The outcome of a file operation: ok, or a UTF-8 message for the user (in the
// language `lang` the operation was given).
struct FileResult {
  bool ok = true;
  std::string message;  // UTF-8; empty when ok

  static FileResult Ok() { return {}; }
  static FileResult Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

FileResult WriteFileAtomically(const std::string& path, std::string_view contents, int lang);

// The same for contents made piece by piece: `produce` hands each piece to the
// writer it is given, in order, and returns false (as soon as the writer does) to
// give up. Large files need no buffer of their whole size this way.
using PieceWriter = std::function<bool(std::string_view piece)>;
FileResult WriteFileAtomically(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                               int lang);

// A replacement reserved beside its target, for a writer that takes a file name (a
// workbook library, a PDF printer): it fills TempPath() in place (truncating and
// writing the file, not putting another one under its name), then Commit() makes
// it the target as WriteFileAtomically would. Unless committed, the destructor
// removes the temporary file. One object per write.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False when no temporary file could be made (Error() says why).
  bool Ok() const { return fd_ >= 0; }
  const std::string& TempPath() const { return tempPath_; }
  // The system's text for the failed step (UTF-8, without the path).
  std::string Error() const;
  int ErrorNumber() const { return error_; }

  // Appends to the temporary file; false (with Error()) when the system refuses.
  bool Write(std::string_view piece);
  // Keeps the old file's permissions, flushes the data to the disk, renames the
  // temporary file over the target and flushes the folder. False (with Error()) when
  // any step but the folder's flush fails; the target is then untouched.
  bool Commit();

 private:
  bool Fail(int error);
  void KeepPermissions();

  std::string target_;  // a symbolic link resolved to the file it points to
  std::string folder_;
  std::string tempPath_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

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

// The system's text for an errno value (UTF-8 as the locale gives it).
std::string SystemErrorText(int error);

}  // namespace rz47
