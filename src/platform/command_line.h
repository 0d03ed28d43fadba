// The command line of the three programs (rz47, rz47cli, rz47-gauge-sim), parsed the
// one way: options in any position, long ones as "--name VALUE" or "--name=VALUE"
// (the name in full), short ones as "-o VALUE", "--"
// ends the options, and a lone "-" is an operand (standard input or output where a
// file is read or written). Each program gives the table of the options it knows.
// Start-up only: the parse uses the C library's getopt_long and its global state.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rz47 {

struct OptionEntry {
  std::string_view name;  // the long name without its dashes; empty for a short-only option
  char letter = 0;        // the short form, 0 for none
  bool takesValue = false;
  bool repeatable = false;  // otherwise a second use is refused
};

struct GivenOption {
  std::string key;    // OptionKey of its entry
  std::string value;  // empty for an option without a value
};

// What was wrong with a command line: the first problem found.
struct CommandLineProblem {
  enum class Kind { Unknown, MissingValue, UnexpectedValue, Repeated };
  Kind kind;
  std::string option;  // as the user wrote it ("--sep", "-x") or, when given twice, its name
};

struct ParsedCommandLine {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;
  // The parse goes on past a problem, so the options read (the language, say) are at
  // hand to report it.
  std::optional<CommandLineProblem> problem;

  bool Has(std::string_view key) const;
  // The value of an option that takes one (its last when repeated).
  std::optional<std::string> Value(std::string_view key) const;
  std::vector<std::string> Values(std::string_view key) const;
};

// How an entry's options are looked up and named: the long name, or the letter.
std::string OptionKey(const OptionEntry& entry);
// The option as a user writes it: "--name", or "-o" for a short-only one.
std::string OptionSpelling(const OptionEntry& entry);

// Parses `args` (the program's arguments without its name) against `entries`.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args, std::span<const OptionEntry> entries);
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::span<const OptionEntry> entries);

// The problem as one line, in language `lang` (UTF-8).
std::string DescribeCommandLineProblem(const CommandLineProblem& problem, int lang);

}  // namespace rz47
