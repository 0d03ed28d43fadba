// Reading the archive named on the command line while the program is still starting.
// Building the main window and reading a large archive each take a noticeable part
// of a second; on a machine with two cores they need not wait for each other. The
// read starts on a thread of its own at once and fills a grid of its own; the file
// commands take its rows when they open that path, as if they had read it then.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/file_result.h"
#include "table/grid_data.h"

namespace rz47 {

class ArchiveReadAhead {
 public:
  // Starts reading `path` (made absolute as the file commands make it); failures
  // are worded in language `lang`.
  ArchiveReadAhead(const std::string& path, int lang);
  // Waits for a read nobody took.
  ~ArchiveReadAhead();
  ArchiveReadAhead(const ArchiveReadAhead&) = delete;
  ArchiveReadAhead& operator=(const ArchiveReadAhead&) = delete;

  // The absolute path being read.
  const std::string& Path() const { return path_; }

  // Waits for the read and gives its outcome as LoadGridFromFile would have: on
  // success the rows go into `grid` (one reset for its observers), on failure `grid`
  // is left as it was. A failure worded in another language than `lang` is read
  // again, so the message is in the language the user has now. Once only.
  FileResult TakeInto(GridData& grid, int lang);

 private:
  std::string path_;
  int lang_;
  GridData read_;
  FileResult result_;
  std::thread thread_;
};

}  // namespace rz47
