#include "platform/command_line.h"

#include <getopt.h>

#include <algorithm>

#include "platform/text_pair.h"

namespace rz47 {
namespace {

// getopt_long reports a long option by this value plus its index in the table.
constexpr int kLongBase = 0x100;
// Returned for each operand when the short options start with '-': operands come in
// their place, not gathered at the end.
constexpr int kOperand = 1;

struct ProblemText {
  CommandLineProblem::Kind kind;
  TextPair before;  // the option follows
  TextPair after;
};

constexpr ProblemText kProblemTexts[] = {
    {CommandLineProblem::Kind::Unknown, {"неизвестный параметр ", "unknown option "}, {"", ""}},
    {CommandLineProblem::Kind::MissingValue, {"параметру ", "option "}, {" нужно значение", " needs a value"}},
    {CommandLineProblem::Kind::UnexpectedValue, {"параметр ", "option "}, {" не принимает значения", " takes no value"}},
    {CommandLineProblem::Kind::Repeated, {"параметр ", "option "}, {" указан дважды", " is given twice"}},
};

// The name of a long option as written, without its dashes and value.
std::string_view WrittenName(std::string_view written) { return written.substr(2, written.find('=') - 2); }

// What getopt_long's '?' stood for: a value given to an option that takes none, or a
// name it does not know.
CommandLineProblem ClassifyRefusal(std::string_view written, std::span<const OptionEntry> entries) {
  const std::string_view name = written.substr(0, written.find('='));
  if (name.starts_with("--") && name.size() < written.size()) {
    for (const OptionEntry& entry : entries) {
      if (!entry.name.empty() && entry.name == WrittenName(written) && !entry.takesValue) {
        return {CommandLineProblem::Kind::UnexpectedValue, std::string(name)};
      }
    }
  }
  return {CommandLineProblem::Kind::Unknown, std::string(name)};
}

}  // namespace

bool ParsedCommandLine::Has(std::string_view key) const {
  return std::any_of(options.begin(), options.end(), [key](const GivenOption& o) { return o.key == key; });
}

std::optional<std::string> ParsedCommandLine::Value(std::string_view key) const {
  std::optional<std::string> value;
  for (const GivenOption& option : options) {
    if (option.key == key) value = option.value;
  }
  return value;
}

std::vector<std::string> ParsedCommandLine::Values(std::string_view key) const {
  std::vector<std::string> values;
  for (const GivenOption& option : options) {
    if (option.key == key) values.push_back(option.value);
  }
  return values;
}

std::string OptionKey(const OptionEntry& entry) {
  return entry.name.empty() ? std::string(1, entry.letter) : std::string(entry.name);
}

std::string OptionSpelling(const OptionEntry& entry) {
  return entry.name.empty() ? std::string{'-', entry.letter} : "--" + std::string(entry.name);
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> args, std::span<const OptionEntry> entries) {
  // getopt_long wants writable strings and a program name before them.
  std::vector<std::string> words{"program"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // "-" first: operands in place; ":" next: a missing value is told apart.
  std::string shortOptions = "-:";
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const OptionEntry& entry = entries[i];
    if (entry.letter != 0) {
      shortOptions += entry.letter;
      if (entry.takesValue) shortOptions += ':';
    }
    if (!entry.name.empty()) {
      longOptions.push_back({entry.name.data(), entry.takesValue ? required_argument : no_argument, nullptr,
                             kLongBase + static_cast<int>(i)});
    }
  }
  // The names are views into the callers' literals; getopt_long needs them ended.
  std::vector<std::string> names;
  names.reserve(longOptions.size());
  for (option& entry : longOptions) entry.name = names.emplace_back(entry.name).c_str();
  longOptions.push_back({nullptr, 0, nullptr, 0});

  const auto entryOf = [&](int code) -> const OptionEntry* {
    if (code >= kLongBase && code - kLongBase < static_cast<int>(entries.size())) return &entries[code - kLongBase];
    for (const OptionEntry& entry : entries) {
      if (entry.letter != 0 && entry.letter == code) return &entry;
    }
    return nullptr;
  };

  ParsedCommandLine parsed;
  const auto note = [&parsed](CommandLineProblem problem) {
    if (!parsed.problem) parsed.problem = std::move(problem);
  };
  const int argc = static_cast<int>(words.size());
  opterr = 0;
  optind = 0;  // 0 starts glibc's parser afresh, whatever an earlier parse left
  for (;;) {
    // Where the next option starts (a long one always starts a word of its own).
    const int at = std::max(optind, 1);
    const int code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    if (code == kOperand) {
      parsed.operands.emplace_back(optarg);
    } else if (code == '?') {
      if (optopt != 0 && optopt < kLongBase) {
        note({CommandLineProblem::Kind::Unknown, std::string{'-', static_cast<char>(optopt)}});
      } else {
        note(ClassifyRefusal(argv[at], entries));
      }
    } else if (code == ':') {
      const OptionEntry* entry = entryOf(optopt);
      note({CommandLineProblem::Kind::MissingValue, entry ? OptionSpelling(*entry) : std::string(argv[at])});
    } else if (const OptionEntry* entry = entryOf(code)) {
      // getopt_long takes an unambiguous beginning for the name; a script that
      // shortened "--stats" to "--stat" would break on the next option to share it,
      // and a mistyped name would pass unnoticed. Names are written in full.
      const std::string_view written = argv[at];
      if (code >= kLongBase && written.starts_with("--") && WrittenName(written) != entry->name) {
        note({CommandLineProblem::Kind::Unknown, std::string(written.substr(0, written.find('=')))});
        continue;
      }
      const std::string key = OptionKey(*entry);
      if (!entry->repeatable && parsed.Has(key)) note({CommandLineProblem::Kind::Repeated, OptionSpelling(*entry)});
      parsed.options.push_back({key, entry->takesValue && optarg != nullptr ? std::string(optarg) : std::string()});
    }
  }
  // After "--" everything is an operand.
  for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
  return parsed;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::span<const OptionEntry> entries) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args, entries);
}

std::string DescribeCommandLineProblem(const CommandLineProblem& problem, int lang) {
  for (const ProblemText& text : kProblemTexts) {
    if (text.kind == problem.kind) {
      return std::string(PickUtf8(text.before, lang)) + problem.option + std::string(PickUtf8(text.after, lang));
    }
  }
  return problem.option;
}

}  // namespace rz47
