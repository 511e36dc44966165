/*
 * Turns SIGWINCH into a wake on a pipe that take() drains, so several changes between two calls
 * count as one.
 */
#include "base/posix/posix_window.h"

namespace mb {

namespace {

int changeWriter = -1;

void noteChange(int) { wakeFromHandler(changeWriter); }

}  // namespace

PosixWindowChanges::PosixWindowChanges() {
  changeWriter = wake_.writeFd();
  struct sigaction action = {};
  action.sa_handler = noteChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a wait goes on; the keyboard polls wakeFd
  sigaction(SIGWINCH, &action, &former_);
}

PosixWindowChanges::~PosixWindowChanges() {
  // Before the writer is dropped, so noteChange no longer needs it.
  sigaction(SIGWINCH, &former_, nullptr);
  changeWriter = -1;
}

bool PosixWindowChanges::take() { return drainPipe(wake_.readFd()); }

}  // namespace mb
