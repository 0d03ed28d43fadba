/*
 * Provides absolute paths for the file commands and the disk-backed file operations. A load is
 * served from a read started ahead when the paths match.
 */
#include "archive/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "archive/archive_file.h"
#include "archive/archive_read_ahead.h"

namespace rz47 {

std::string AbsoluteArchivePath(const std::string& path) {
  // Absolute paths and empty paths come back unchanged. So does any path when the working folder
  // cannot be read.
  if (path.empty() || path.front() == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string folder = cwd;
  if (folder.back() != '/') folder += '/';
  return folder + path;
}

DiskFileSystem::DiskFileSystem() = default;
DiskFileSystem::~DiskFileSystem() = default;

bool DiskFileSystem::Exists(const std::string& path) const {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

FileResult DiskFileSystem::Save(const GridData& grid, const std::string& path, int lang) {
  return SaveGridToFile(grid, path, lang);
}

FileResult DiskFileSystem::Load(GridData& grid, const std::string& path, int lang) {
  // The read-ahead is moved out on every Load, so it serves at most one load. A load of another
  // path destroys it, which joins its thread.
  if (std::unique_ptr<ArchiveReadAhead> ahead = std::move(readAhead_); ahead && ahead->Path() == path) {
    return ahead->TakeInto(grid, lang);
  }
  return LoadGridFromFile(grid, path, lang);
}

void DiskFileSystem::UseReadAhead(std::unique_ptr<ArchiveReadAhead> readAhead) { readAhead_ = std::move(readAhead); }

}  // namespace rz47
