// Upkeep of the folders files are saved into: flushing a folder after a name in it
// changed, and removing the leftovers of killed runs. Any thread.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace rz47 {

// Flushes the folder's entries to the disk. Best effort: some file systems refuse,
// and the name that changed is in place all the same.
void SyncFolder(const std::string& folder);

// Removes from `folder` the regular files of this account whose names `isLeftover`
// accepts and which nobody has touched for `ageSeconds`; returns how many. Works
// relative to the opened folder, never following a link, so a folder swapped for a
// link meanwhile cannot redirect the removal. A folder that cannot be read keeps its
// files.
int RemoveOwnStaleFiles(const std::string& folder, const std::function<bool(std::string_view name)>& isLeftover,
                        std::time_t ageSeconds);

}  // namespace rz47
