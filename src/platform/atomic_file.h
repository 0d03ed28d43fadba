// Atomic replacement of a file.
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

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace rz47 {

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

}  // namespace rz47
