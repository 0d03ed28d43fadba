/*
 * Maps the paths given on the command line: "-" means standard input or output, and any other path
 * goes to the platform's file reading, atomic writing, or archive load and save. A failure comes
 * back as a FileResult whose message names the stream in the chosen language and gives the
 * system's reason. Standard input is read whole, 64 KiB at a time, up to a size cap, before
 * anything is decoded.
 */
#include "cli/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "archive/archive_file.h"
#include "cli/cli_context.h"
#include "cli/cli_texts.h"
#include "platform/atomic_file.h"
#include "platform/file_reading.h"

namespace rz47::cli {
namespace {

FileResult StreamFailure(const TextPair& stream, int lang, int error) {
  return FileResult::Fail(std::string(PickUtf8(stream, lang)) + ": " + SystemErrorText(error, lang));
}

FileResult ReadStandardInput(std::string& bytes, int lang, std::uint64_t sizeCap) {
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    // A return of 0 is end of input. EINTR is retried, so a signal that only sets a flag does not
    // fail the read.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return FileResult::Ok();
    if (got < 0) {
      if (errno == EINTR) continue;
      return StreamFailure(cli_texts::kStandardInput, lang, errno);
    }
    // The cap is checked before appending, so bytes never grows past it. With a cap of 100000 and
    // 98304 bytes held, another 65536 fails with EFBIG's text.
    if (bytes.size() + static_cast<std::size_t>(got) > sizeCap) return StreamFailure(cli_texts::kStandardInput, lang, EFBIG);
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool IsStandardStream(const std::string& path) { return path == kStandardStream; }

FileResult ReadInput(const std::string& path, std::string& bytes, int lang, std::uint64_t sizeCap) {
  if (IsStandardStream(path)) return ReadStandardInput(bytes, lang, sizeCap);
  return ReadWholeFile(path, bytes, lang, sizeCap);
}

FileResult LoadArchive(GridData& grid, const std::string& path, int lang) {
  if (!IsStandardStream(path)) return LoadGridFromFile(grid, path, lang);
  std::string bytes;
  // Decode messages name the standard input where a file name would stand.
  if (FileResult read = ReadStandardInput(bytes, lang, kArchiveSizeCap); !read) return read;
  return DecodeGrid(bytes, grid, std::string(PickUtf8(cli_texts::kStandardInput, lang)), lang);
}

FileResult WriteStandardOutput(std::string_view bytes, int lang) {
  // The flush makes a write error show up here, reported with errno at that moment, not later when
  // the program exits.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    return StreamFailure(cli_texts::kStandardOutput, lang, errno);
  }
  return FileResult::Ok();
}

FileResult WriteOutput(const std::string& path, std::string_view bytes, int lang) {
  return IsStandardStream(path) ? WriteStandardOutput(bytes, lang) : WriteFileAtomically(path, bytes, lang);
}

FileResult SaveArchive(const GridData& grid, const std::string& path, int lang) {
  return IsStandardStream(path) ? WriteStandardOutput(EncodeGrid(grid), lang) : SaveGridToFile(grid, path, lang);
}

}  // namespace rz47::cli
