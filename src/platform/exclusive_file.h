// Files and folders that are private from the start, and new files that never take
// an existing name.
//
// CreateFileExclusively gives a file the first name of a series that no entry of the
// folder holds, with no check-then-replace gap: two writers (threads or processes)
// that pick the same name at once get two files, one under the next name, and an
// existing file is never replaced. Readers see the whole file or no file, never a
// partial one. The file is created 0600 whatever the umask.
// MakePrivateFolder makes folders that only their owner may list or enter.
// Paths are the operating system's bytes. Any thread; no state of its own.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_result.h"

namespace rz47 {

// What MakePrivateFolder does with a folder that already exists.
enum class ExistingFolder {
  Keep,         // leave its permissions as they are (a parent the user made, say)
  MakePrivate,  // take group and other permissions away when this account owns it
};

// Makes `folder` and its missing parents, each new one 0700. The last one, when it
// was there already, is treated as `existing` says; narrowing is best effort (a file
// system without permissions refuses, and the folder is still used). Returns 0, or
// the errno of the step that failed (ENOTDIR when a file holds one of the names).
int MakePrivateFolder(const std::string& folder, ExistingFolder existing);

// The name of the `sequence`th candidate, 1 first.
using NameInSeries = std::function<std::string(int sequence)>;

// Writes `contents` as a new file of mode 0600 in `folder` (which must exist) under
// the first name of `nameFor` that is free at the moment of creation, flushed to the
// disk before it gets that name. On success `createdPath` (when given) holds the
// file's path. On failure no file is left behind, none was replaced, and the message
// (language `lang`) names the first candidate and the system's reason.
// Gives up with EEXIST after kMaxNamesInSeries taken names.
inline constexpr int kMaxNamesInSeries = 10000;
FileResult CreateFileExclusively(const std::string& folder, const NameInSeries& nameFor, std::string_view contents,
                                 int lang, std::string* createdPath = nullptr);

// Removes from `folder` the unnamed files CreateFileExclusively left when its process
// was killed before naming them (hidden, ".NAME.new-XXXXXX"): those of this account
// last written more than `age` ago, so a write still going on keeps its file. Best
// effort; returns how many went.
int RemoveStaleUnnamedFiles(const std::string& folder, std::chrono::seconds age);

}  // namespace rz47
