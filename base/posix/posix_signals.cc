/*
 * Shares the first signal and the pipe's writer through file-wide variables, since a handler is
 * handed no object.
 */
#include "base/posix/posix_signals.h"

namespace mb {

namespace {

volatile sig_atomic_t noted = 0;
int wakeWriter = -1;

void noteSignal(int signal) {
  if (noted == 0) noted = signal;
  wakeFromHandler(wakeWriter);
}

}  // namespace

PosixInterrupts::PosixInterrupts() {
  noted = 0;
  // Set before the handlers go in, so that a signal arriving at once can already wake a reader.
  wakeWriter = wake_.writeFd();
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction action = {};
    action.sa_handler = kSignals[i] == SIGPIPE ? SIG_IGN : noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns
    sigaction(kSignals[i], &action, &former_[i]);
  }
}

PosixInterrupts::~PosixInterrupts() {
  // Former handlers first, then the writer is dropped.
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &former_[i], nullptr);
  wakeWriter = -1;
}

int PosixInterrupts::pending() { return noted; }

}  // namespace mb
