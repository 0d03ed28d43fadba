// The archive file system of the main window, remembering what the file it last
// read or wrote looked like, so Save can tell when another program has changed the
// archive since and ask before replacing that program's work. UI thread.
#pragma once

#include <string>

#include "archive/file_system.h"
#include "platform/file_stamp.h"

namespace rz47 {

class WatchedArchiveFiles final : public ArchiveFileSystem {
 public:
  explicit WatchedArchiveFiles(ArchiveFileSystem& inner) : inner_(inner) {}

  bool Exists(const std::string& path) const override { return inner_.Exists(path); }
  FileResult Save(const GridData& grid, const std::string& path, int lang) override;
  FileResult Load(GridData& grid, const std::string& path, int lang) override;

  // True when `path` is the file last read or written here and it is now another
  // file, or was rewritten, since. A file that is gone has nothing to lose.
  bool ChangedSinceSeen(const std::string& path) const;

 private:
  void Remember(const std::string& path);

  ArchiveFileSystem& inner_;
  std::string seenPath_;
  FileStamp seen_;
};

}  // namespace rz47
