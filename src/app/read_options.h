// How "Read from device" adds what it reads: the two options of the main window,
// remembered between runs in the configuration folder (read-options.conf: one
// "name=0|1" line each; a missing file or line leaves the option off, which is the
// plain merge). UI-free.
#pragma once

#include <string>

#include "platform/atomic_file.h"

namespace rz47 {

struct ReadOptions {
  bool reviewBeforeAdding = false;  // show the review window before anything is added
  bool readAllAgain = false;        // add every record, without the duplicate test
  friend bool operator==(const ReadOptions&, const ReadOptions&) = default;
};

// The options file in the configuration folder, or empty when there is no folder.
std::string ReadOptionsFile();
ReadOptions LoadReadOptions(const std::string& path);
FileResult SaveReadOptions(const std::string& path, const ReadOptions& options, int lang);

}  // namespace rz47
