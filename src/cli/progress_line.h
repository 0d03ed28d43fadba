// A long command's progress on standard error: redrawn in place on a terminal;
// otherwise the percentage on a line of its own whenever its tens digit changes (a log
// gets a dozen lines, not a hundred); nothing with --quiet. The export shows the percentage alone; a device job a bar with the
// worker's status text after it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace rz47::cli {

class ProgressLine {
 public:
  enum class Style {
    Percent,  // " 42%"
    Bar,      // "[############..................] 42% status text"
  };

  // On standard error, redrawn in place when it is a terminal.
  ProgressLine(bool quiet, Style style);
  ProgressLine(bool quiet, Style style, std::FILE* out, bool terminal);
  // Ends a line drawn in place.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The percentage done; the same one again draws nothing.
  void Show(int percent);
  // The text after the bar (UTF-8), redrawn at once on a terminal.
  void SetLabel(std::string utf8);
  // Ends a line drawn in place, so that a message can follow on a line of its own.
  void Break();

 private:
  void Draw();

  const bool quiet_;
  const Style style_;
  std::FILE* const out_;
  const bool terminal_;
  int percent_ = -1;
  std::string label_;
  std::size_t drawnLength_ = 0;
  bool drawn_ = false;
};

}  // namespace rz47::cli
