// What every rz47cli command gets: the global options and the exit codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rz47::cli {

enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,
  kExitData = 2,       // unreadable or malformed archive, file that cannot be written
  kExitDevice = 3,     // device failure or time-out
  kExitInterrupted = 130,
};

struct CliContext {
  std::vector<std::string> ports;  // --port PATH (repeatable), as given
  int lang = 0;                    // --lang ru|en
  int timeoutSeconds = 60;         // --timeout SEC; 0 waits without limit
  bool quiet = false;              // --quiet: no progress output
};

// Writes a Windows-1251 text to standard error as one UTF-8 line.
void PrintError(const std::string& cp1251);
// Writes a UTF-8 usage complaint to standard error.
void PrintUsage(const std::string& utf8);
// Whether `output` may be written: not when it would replace the file `input` the
// command reads or writes (a workbook, PDF or dump in place of an archive destroys
// the data it was made from). A refusal is a usage complaint naming both, the output
// described as `outputKind` and the other file as `inputKind`.
bool OutputSparesInput(const std::string& output, std::string_view outputKind, const std::string& input,
                       std::string_view inputKind);

}  // namespace rz47::cli
