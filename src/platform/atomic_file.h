// Atomic replacement of a file: the one way every output of the program is written.
//
// WriteFileAtomically writes the new contents to a temporary file in the target's
// own folder, flushes it to the disk, renames it over the target and flushes the
// folder. A reader (or a crash, or a killed process) therefore sees either the old
// file or the complete new one, never a mix. Every write, the flush and the close
// are checked: on any failure (a full disk, a file size limit, an I/O error) the
// old file is intact, the temporary file is removed and the result gives the
// system's reason.
//
// What may be replaced:
// - A regular file, or a name that does not exist yet.
// - A target that exists and is not a regular file (a device such as /dev/null, a
//   FIFO, a socket, a folder) is refused with "not a regular file" and left as it
//   is: renaming over it would destroy the node (as root, the system's /dev/null),
//   and writing into it would report a save that kept nothing.
// - A symbolic link is followed: the link stays and the file it points to is
//   replaced, unless the link lies in a sticky folder anyone may write to (/tmp) and
//   belongs neither to the writing account nor to the folder's owner. Another
//   account could have planted it there to make us overwrite a file of ours, so it
//   is refused, by the rule the kernel applies to such links (protected_symlinks);
//   MayFollowLink is that rule.
//
// The temporary file, ".NAME.tmp-" and 16 random hex digits, is created exclusively
// with mode 0600, so no other account can open it or guess its name beforehand; it
// gets the replaced file's permission bits (a new file: those the umask leaves of
// 0666) just before the rename. Making a replacement also removes this account's
// temporary files of that pattern older than a day from the folder: what killed
// runs left behind. While a replacement is pending its temporary file is listed
// where RemovePendingTemporaryFiles, called from a signal handler, can reach it.
//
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
// writing the file, not putting another one under its name), or hands its pieces
// to Write(); then Commit() makes it the target as WriteFileAtomically would.
// Unless committed, the destructor removes the temporary file. One object per write.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False when the target is refused or no temporary file could be made (Error()
  // says why).
  bool Ok() const { return fd_ >= 0; }
  const std::string& TempPath() const { return tempPath_; }
  // The reason of the failed step (UTF-8, without the path): the system's text, or
  // for a refused target the program's own in English (Reason() picks a language).
  std::string Error() const;
  std::string Reason(int lang) const;
  // "Cannot write the file TARGET: reason" in language `lang`, TARGET as given.
  std::string Message(int lang) const;
  // The errno value of the failure (EINVAL for a target that is not a regular file,
  // EACCES for a link that is not followed).
  int ErrorNumber() const { return error_; }

  // Appends to the temporary file; false (with Error()) when the system refuses.
  bool Write(std::string_view piece);
  // Gives the temporary file the old file's permissions, flushes the data to the
  // disk, closes it, renames it over the target and flushes the folder. False (with
  // Error()) when any step but the folder's flush fails; the target is then untouched.
  bool Commit();

 private:
  enum class Refusal { None, NotRegularFile, ForeignLinkInSharedFolder };

  bool Fail(int error);
  bool ResolveTarget();

  std::string named_;   // the target as the caller named it
  std::string target_;  // a symbolic link resolved to the file it points to
  std::string folder_;
  std::string tempPath_;
  int fd_ = -1;
  int error_ = 0;
  int pendingSlot_ = -1;  // where RemovePendingTemporaryFiles finds the temporary file
  Refusal refusal_ = Refusal::None;
  bool committed_ = false;
};

// The kernel's rule for following a symbolic link: a link in a folder that is both
// sticky and writable by anyone is followed only by its owner, or when the folder's
// owner owns it. `folderMode` holds the folder's permission bits (S_ISVTX, S_IWOTH).
bool MayFollowLink(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned writer);

// Whether `name` is one of the temporary files a replacement makes (those of
// earlier versions, ".NAME.tmp-PID-N", included).
bool IsReplacementTemporaryName(std::string_view name);

// Removes the temporary files of every replacement not yet committed or abandoned.
// Async-signal-safe: for a SIGINT/SIGTERM handler that ends the program. Those
// replacements then fail if they go on. At most 16 pending replacements are listed
// (a program has one or two at a time); any beyond are only cleaned up by their
// destructors.
void RemovePendingTemporaryFiles() noexcept;

}  // namespace rz47
