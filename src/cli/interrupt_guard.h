// Ctrl+C and SIGTERM in rz47cli.
//
// A command that polls (an export, a device job) makes an InterruptGuard: while it
// lives, either signal only sets a flag the command polls, so it can stop cleanly
// (its replacement abandoned, the device closed) and exit 130. The previous handlers
// come back when the guard goes. Main thread; one at a time.
//
// For the rest of the run an ExitOnInterrupt, made once by main, ends the program
// on either signal with exit code 130, after removing the temporary files of the
// replacements still pending (platform/atomic_file.h): a sort or a report that is
// saving cannot stop on its own, and its temporary file must not outlive it. It
// also ignores SIGXFSZ, so that a write past a file size limit fails (EFBIG) and is
// reported like a full disk, instead of killing the program mid-save.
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

class ExitOnInterrupt {
 public:
  ExitOnInterrupt();
  ~ExitOnInterrupt();
  ExitOnInterrupt(const ExitOnInterrupt&) = delete;
  ExitOnInterrupt& operator=(const ExitOnInterrupt&) = delete;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
  struct sigaction previousFileSize_ {};
};

}  // namespace rz47::cli
