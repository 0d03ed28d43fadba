#include "cli/interrupt_guard.h"

#include <unistd.h>

#include "cli/cli_context.h"
#include "platform/atomic_file.h"

namespace rz47::cli {
namespace {

// A signal handler reaches only static storage; constant-initialized, it needs no
// guard and is safe to touch from the handler.
volatile std::sig_atomic_t& InterruptFlag() {
  static volatile std::sig_atomic_t interrupted = 0;
  return interrupted;
}

void OnInterrupt(int) { InterruptFlag() = 1; }

// Only async-signal-safe calls: unlink() inside, then _exit().
void RemoveTemporariesAndExit(int) {
  RemovePendingTemporaryFiles();
  ::_exit(kExitInterrupted);
}

void Install(void (*handler)(int), struct sigaction& previousInt, struct sigaction& previousTerm) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Either signal arriving inside the handler waits for it to finish.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

void Restore(const struct sigaction& previousInt, const struct sigaction& previousTerm) {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

}  // namespace

InterruptGuard::InterruptGuard() {
  InterruptFlag() = 0;
  Install(OnInterrupt, previousInt_, previousTerm_);
}

InterruptGuard::~InterruptGuard() { Restore(previousInt_, previousTerm_); }

bool InterruptGuard::Interrupted() { return InterruptFlag() != 0; }

ExitOnInterrupt::ExitOnInterrupt() {
  Install(RemoveTemporariesAndExit, previousInt_, previousTerm_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previousFileSize_);
}

ExitOnInterrupt::~ExitOnInterrupt() {
  Restore(previousInt_, previousTerm_);
  sigaction(SIGXFSZ, &previousFileSize_, nullptr);
}

}  // namespace rz47::cli
