// What every rz47cli command gets: the global options, its arguments and the exit
// codes, and the one way its lines reach standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/file_result.h"
#include "platform/text_pair.h"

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
  std::string_view command;        // the command that runs
};

// The operands after the command's name and the options of the whole command line.
struct CommandArgs {
  std::vector<std::string> operands;
  ParsedCommandLine line;

  bool Has(std::string_view key) const { return line.Has(key); }
  std::optional<std::string> Value(std::string_view key) const { return line.Value(key); }
};

// The word for standard input or output where a file name is expected.
inline constexpr std::string_view kStandardStream = "-";

// A UTF-8 line on standard error after the program's name.
void PrintLine(const std::string& utf8);
// The same for a Windows-1251 text (a message box's or a status text).
void PrintError(const std::string& cp1251);
// A UTF-8 note that is no error (a name cut short, a simulated gauge), as it stands.
void PrintNote(const std::string& utf8);
// A failed file operation's message.
void PrintFileProblem(const FileResult& result);
// A UTF-8 usage complaint, then the usage text.
void PrintUsage(const std::string& utf8);
// The complaint that the command was given arguments it does not take; exit code 1.
int RefuseArguments(const CliContext& ctx);
// Whether `output` may be written: not when it would replace the file `input` the
// command reads or writes (a workbook, PDF or dump in place of an archive destroys
// the data it was made from). A refusal is a usage complaint naming both, the output
// described as `outputKind` and the other file as `inputKind`. Standard input and
// output replace no file.
bool OutputSparesInput(const CliContext& ctx, const std::string& output, const TextPair& outputKind,
                       const std::string& input, const TextPair& inputKind);

}  // namespace rz47::cli
