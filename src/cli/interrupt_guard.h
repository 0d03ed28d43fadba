// Ctrl+C and SIGTERM during a long command (an export, a device job): while an
// InterruptGuard lives, either signal only sets a flag the command polls, so it can
// stop cleanly (no half-written file, the device closed) instead of being killed.
// The previous handlers come back when the guard goes. Main thread; one at a time.
#pragma once

#include <csignal>

namespace rz47::cli {

class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // True once a signal arrived since the guard was made.
  static bool Interrupted();

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

}  // namespace rz47::cli
