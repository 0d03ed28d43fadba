// The CLI's progress line: what an export and a device job write to standard error, on
// a terminal (redrawn in place) and into a pipe or a log (a line per tens digit).
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rz47::cli {
namespace {

using Step = std::function<void(ProgressLine&)>;

// Each step captures its value, so a case can list its steps before any ProgressLine exists.
Step Show(int percent) {
  return [percent](ProgressLine& line) { line.Show(percent); };
}
Step Label(std::string text) {
  return [text](ProgressLine& line) { line.SetLabel(text); };
}
Step Break() {
  return [](ProgressLine& line) { line.Break(); };
}

struct Case {
  const char* name;
  ProgressLine::Style style;
  bool terminal;
  bool quiet;
  std::vector<Step> steps;
  std::string expected;  // everything written, the line's end included
};

// The ProgressLine lives in the inner block so its destructor runs, ending any drawn line, before
// the file is read back. ftell then gives the number of bytes written.
std::string Written(const Case& c) {
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  {
    ProgressLine line(c.quiet, c.style, out, c.terminal);
    for (const Step& step : c.steps) step(line);
  }
  std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  return text;
}

// The bar has 30 cells; at 50% the first 15 are '#'.
const std::string kEmptyBar = "[..............................]";
const std::string kHalfBar = "[###############...............]";

// On a pipe, a line is written only when percent / 10 changes: of 0, 5, 10, 10, 19, 20 and 100,
// only 10, 20 and 100 print. Padding counts bytes: sizeof "Поиск прибора" is 26 and sizeof "Архив"
// is 11, so 15 spaces cover the longer line drawn before.
TEST(ProgressLine, WritesWhatEachCommandShows) {
  using enum ProgressLine::Style;
  const std::vector<Case> cases = {
      {"pipe: a line when the tens digit changes, 0 % unsaid, repeats ignored", Percent, false, false,
       {Show(0), Show(5), Show(10), Show(10), Show(19), Show(20), Show(100)}, "10%\n20%\n100%\n"},
      {"pipe: a bar writes the same lines and no labels", Bar, false, false,
       {Label("Чтение"), Show(37), Show(42), Show(100)}, "37%\n42%\n100%\n"},
      {"terminal: the percentage redrawn in place, the line ended at the end", Percent, true, false,
       {Show(0), Show(42), Show(42), Show(100)}, "\r  0%\r 42%\r100%\n"},
      {"terminal: the bar with its label, padded over a longer line before", Bar, true, false,
       {Show(0), Label("Поиск прибора"), Show(50), Label("Архив")},
       "\r" + kEmptyBar + " 0% " + "\r" + kEmptyBar + " 0% Поиск прибора" + "\r" + kHalfBar +
           " 50% Поиск прибора" + "\r" + kHalfBar + " 50% Архив" + std::string(sizeof("Поиск прибора") - sizeof("Архив"), ' ') +
           "\n"},
      {"terminal: a break ends the line once, the next bar is not padded", Bar, true, false,
       {Show(50), Label("Поиск прибора"), Break(), Break(), Label("x")},
       "\r" + kHalfBar + " 50% " + "\r" + kHalfBar + " 50% Поиск прибора" + "\n" + "\r" + kHalfBar + " 50% x\n"},
      {"no line drawn, nothing to end", Bar, true, false, {Break()}, ""},
      {"quiet terminal: nothing", Bar, true, true, {Show(10), Label("Архив"), Show(100), Break()}, ""},
      {"quiet pipe: nothing", Percent, false, true, {Show(10), Show(100)}, ""},
  };
  // Each case writes to its own temporary file, and the case's name is the failure message.
  for (const Case& c : cases) EXPECT_EQ(Written(c), c.expected) << c.name;
}

}  // namespace
}  // namespace rz47::cli
