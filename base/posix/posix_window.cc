#include "base/posix/posix_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mb {

namespace {

int changeWriter = -1;

void noteChange(int) {
  int savedErrno = errno;
  char byte = 1;
  ssize_t ignored = write(changeWriter, &byte, 1);  // a full pipe is noted already
  (void)ignored;
  errno = savedErrno;
}

}  // namespace

PosixWindowChanges::PosixWindowChanges() {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  changeWriter = wake_[1];
  struct sigaction action = {};
  action.sa_handler = noteChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a wait goes on; the keyboard polls wakeFd
  sigaction(SIGWINCH, &action, &former_);
}

PosixWindowChanges::~PosixWindowChanges() {
  sigaction(SIGWINCH, &former_, nullptr);
  changeWriter = -1;
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

bool PosixWindowChanges::take() {
  bool changed = false;
  char bytes[64];
  while (wake_[0] >= 0 && read(wake_[0], bytes, sizeof bytes) > 0) changed = true;
  return changed;
}

}  // namespace mb
