// The file operations the file commands need, behind an interface so the commands
// can be tested against an in-memory folder. Paths are the operating system's bytes
// (UTF-8 on Linux). UI thread.
#pragma once

#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "table/grid_data.h"

namespace rz47 {

class ArchiveFileSystem {
 public:
  virtual ~ArchiveFileSystem() = default;
  // True when anything (file, folder, link) has that name.
  virtual bool Exists(const std::string& path) const = 0;
  // Failures are worded in language `lang`.
  virtual FileResult Save(const GridData& grid, const std::string& path, int lang) = 0;
  // Leaves the grid unchanged unless it succeeds.
  virtual FileResult Load(GridData& grid, const std::string& path, int lang) = 0;
};

class ArchiveReadAhead;

// A relative path names a file in the working folder; the archive folder must be
// absolute, or a later Save would write somewhere else.
std::string AbsoluteArchivePath(const std::string& path);

// The real disk: SaveGridToFile / LoadGridFromFile.
class DiskFileSystem final : public ArchiveFileSystem {
 public:
  DiskFileSystem();
  ~DiskFileSystem() override;
  bool Exists(const std::string& path) const override;
  FileResult Save(const GridData& grid, const std::string& path, int lang) override;
  // A read started ahead for this path is taken instead of reading again.
  FileResult Load(GridData& grid, const std::string& path, int lang) override;

  // The next Load of the read-ahead's path takes its rows; a Load of any other
  // path drops it.
  void UseReadAhead(std::unique_ptr<ArchiveReadAhead> readAhead);

 private:
  std::unique_ptr<ArchiveReadAhead> readAhead_;
};

}  // namespace rz47
