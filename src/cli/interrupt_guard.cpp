#include "cli/interrupt_guard.h"

namespace rz47::cli {
namespace {

// A signal handler reaches only static storage; constant-initialized, it needs no
// guard and is safe to touch from the handler.
volatile std::sig_atomic_t& InterruptFlag() {
  static volatile std::sig_atomic_t interrupted = 0;
  return interrupted;
}

void OnInterrupt(int) { InterruptFlag() = 1; }

}  // namespace

InterruptGuard::InterruptGuard() {
  InterruptFlag() = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt_);
  sigaction(SIGTERM, &action, &previousTerm_);
}

InterruptGuard::~InterruptGuard() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool InterruptGuard::Interrupted() { return InterruptFlag() != 0; }

}  // namespace rz47::cli
