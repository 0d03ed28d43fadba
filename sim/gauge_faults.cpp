/*
 * Turns fault options, given as a list of words, into a GaugeFaults through one fixed table that
 * pairs each option name with whether it takes a count and a setter for its field.
 * TakeFaultOptions walks the words, applies each known option in order and keeps the unknown words
 * for the caller. FaultOptionNames reports the same table without the leading dashes, and
 * SplitWords breaks an environment string into the words TakeFaultOptions expects.
 */
#include "sim/gauge_faults.h"

#include <array>
#include <charconv>
#include <functional>
#include <string_view>

namespace rz47::sim {
namespace {

enum class Arg { None, Count };

struct FaultOption {
  std::string_view name;
  Arg arg;
  std::function<void(GaugeFaults&, std::size_t)> apply;
};

const std::array<FaultOption, 9>& Options() {
  static const std::array<FaultOption, 9> options{{
      {"--ignore-frames", Arg::Count, [](GaugeFaults& f, std::size_t n) { f.ignoreFirstFrames = n; }},
      {"--bad-archive-crc", Arg::Count, [](GaugeFaults& f, std::size_t n) { f.badCrcArchiveRecord = n; }},
      {"--wrong-echo-material", Arg::Count, [](GaugeFaults& f, std::size_t n) { f.wrongEchoMaterialRead = n; }},
      {"--wrong-echo-material-write", Arg::Count,
       [](GaugeFaults& f, std::size_t n) { f.wrongEchoMaterialWrite = n; }},
      {"--bad-params", Arg::None, [](GaugeFaults& f, std::size_t) { f.badParamsOnce = true; }},
      {"--old-firmware", Arg::None, [](GaugeFaults& f, std::size_t) { f.oldFirmware = true; }},
      {"--short-screen", Arg::Count, [](GaugeFaults& f, std::size_t n) { f.shortScreenBytes = n; }},
      {"--unplug-after", Arg::Count, [](GaugeFaults& f, std::size_t n) { f.unplugAfterFrames = n; }},
      {"--silent", Arg::None, [](GaugeFaults& f, std::size_t) { f.silent = true; }},
  }};
  return options;
}

// Accepts only a non-empty run of decimal digits that fits size_t: "12" gives 12, while "", "-1",
// "3x" and an overflowing value give nothing.
std::optional<std::size_t> ParseCount(const std::string& text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> TakeFaultOptions(std::vector<std::string>& args, GaugeFaults& faults) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const FaultOption* option = nullptr;
    for (const FaultOption& o : Options()) {
      if (args[i] == o.name) option = &o;
    }
    if (option == nullptr) {
      rest.push_back(args[i]);
      continue;
    }
    std::size_t value = 0;
    if (option->arg == Arg::Count) {
      // A count option given as the last word, or followed by a non-number such as "--silent",
      // fails with its name; otherwise ++i consumes the count word.
      const auto parsed = i + 1 < args.size() ? ParseCount(args[i + 1]) : std::nullopt;
      if (!parsed) return std::string(option->name) + " needs a whole number";
      value = *parsed;
      ++i;
    }
    // A repeated option overwrites the earlier value, so the last one given wins.
    option->apply(faults, value);
  }
  // Reached only when every option parsed; after an error, args is left unchanged.
  args = std::move(rest);
  return std::nullopt;
}

std::vector<FaultOptionName> FaultOptionNames() {
  std::vector<FaultOptionName> names;
  // substr(2) drops the "--" that every table name starts with, so "--ignore-frames" becomes
  // "ignore-frames".
  for (const FaultOption& option : Options()) names.push_back({option.name.substr(2), option.arg == Arg::Count});
  return names;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(ch);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace rz47::sim
