// Whether two names reach the same file, by the file itself rather than the text of
// its names: hard links, symbolic links, "./" and ".." all lead to one answer. Used to
// keep an output of another kind from replacing the input it was made from. Any
// thread.
#pragma once

#include <string>

namespace rz47 {

// True when `output`, once written, would replace the existing file `input`. An
// output that does not exist yet (or whose folder cannot be looked into) replaces
// `input` only if both names lead to the same place once resolved.
bool WouldReplaceFile(const std::string& output, const std::string& input);

}  // namespace rz47
