/*
 * Loads an archive on its own thread into a private grid. TakeInto joins that thread before it
 * reads read_ or result_, then swaps the rows into the caller's grid.
 */
#include "archive/archive_read_ahead.h"

#include "archive/archive_file.h"
#include "archive/file_system.h"

namespace rz47 {

ArchiveReadAhead::ArchiveReadAhead(const std::string& path, int lang)
    : path_(AbsoluteArchivePath(path)), lang_(lang) {
  // The grid and the result belong to the thread until it is joined.
  thread_ = std::thread([this] { result_ = LoadGridFromFile(read_, path_, lang_); });
}

ArchiveReadAhead::~ArchiveReadAhead() {
  if (thread_.joinable()) thread_.join();
}

FileResult ArchiveReadAhead::TakeInto(GridData& grid, int lang) {
  if (thread_.joinable()) thread_.join();
  if (!result_.ok && lang != lang_) return LoadGridFromFile(grid, path_, lang);
  if (!result_.ok) return result_;
  grid.BeginUpdate();
  // The caller's grid is cut to its heading row and given the read's column count before the data
  // rows are swapped in.
  grid.SetRowCount(1);
  grid.SetColCount(read_.ColCount());
  grid.SwapDataRows(read_);
  grid.EndUpdate();
  return result_;
}

}  // namespace rz47
