// Files named on rz47cli's command line, where "-" stands for standard input (an
// archive or a materials file read) or standard output (a result written).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_result.h"
#include "table/grid_data.h"

namespace rz47::cli {

bool IsStandardStream(const std::string& path);

// The whole of `path`, or of standard input for "-", at most `sizeCap` bytes. A
// failure's message names the file (or the stream) and the system's reason.
FileResult ReadInput(const std::string& path, std::string& bytes, int lang, std::uint64_t sizeCap);
// The archive of `path` ("-": standard input) into `grid`, with the file's checks.
FileResult LoadArchive(GridData& grid, const std::string& path, int lang);

// `bytes` to standard output, flushed.
FileResult WriteStandardOutput(std::string_view bytes, int lang);
// `bytes` as the file `path` (replaced atomically), or to standard output for "-".
FileResult WriteOutput(const std::string& path, std::string_view bytes, int lang);
// The grid as an archive file, or to standard output for "-".
FileResult SaveArchive(const GridData& grid, const std::string& path, int lang);

}  // namespace rz47::cli
