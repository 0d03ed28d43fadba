/*
 * Shows a percentage on a stream. On a terminal, Show and SetLabel redraw one line in place
 * through Draw; elsewhere, Show prints a new line only when the tens digit changes; quiet prints
 * nothing. Break, also run by the destructor, ends a drawn line.
 */
#include "cli/progress_line.h"

#include <unistd.h>

#include <utility>

namespace rz47::cli {

ProgressLine::ProgressLine(bool quiet, Style style)
    : ProgressLine(quiet, style, stderr, isatty(STDERR_FILENO) == 1) {}

ProgressLine::ProgressLine(bool quiet, Style style, std::FILE* out, bool terminal)
    : quiet_(quiet), style_(style), out_(out), terminal_(terminal) {}

ProgressLine::~ProgressLine() { Break(); }

void ProgressLine::Show(int percent) {
  // percent_ is stored even when quiet, so a repeated value is skipped the same way in every mode.
  if (percent == percent_) return;
  const int previousTenth = percent_ / 10;
  percent_ = percent;
  if (quiet_) return;
  if (terminal_) {
    Draw();
  } else if (percent_ / 10 != previousTenth) {
    std::fprintf(out_, "%d%%\n", percent_);
  }
}

void ProgressLine::SetLabel(std::string utf8) {
  label_ = std::move(utf8);
  if (!quiet_ && terminal_) Draw();
}

void ProgressLine::Break() {
  if (drawn_) std::fputc('\n', out_);
  drawn_ = false;
  drawnLength_ = 0;
}

void ProgressLine::Draw() {
  if (style_ == Style::Percent) {
    std::fprintf(out_, "\r%3d%%", percent_);
  } else {
    constexpr int kWidth = 30;
    // At 42% this fills 42 * 30 / 100 = 12 cells and leaves 18 dots.
    const int filled = percent_ * kWidth / 100;
    std::string line = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
    line += std::to_string(percent_) + "% " + label_;
    // Pads over the rest of a longer line drawn before.
    const std::size_t length = line.size();
    if (length < drawnLength_) line.append(drawnLength_ - length, ' ');
    drawnLength_ = length;
    std::fputs(line.c_str(), out_);
  }
  std::fflush(out_);
  drawn_ = true;
}

}  // namespace rz47::cli
