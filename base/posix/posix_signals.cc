#include "base/posix/posix_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mb {

namespace {

volatile sig_atomic_t noted = 0;
int wakeWriter = -1;

void noteSignal(int signal) {
  int savedErrno = errno;
  if (noted == 0) noted = signal;
  char byte = 1;
  ssize_t ignored = write(wakeWriter, &byte, 1);  // a full pipe is awake already
  (void)ignored;
  errno = savedErrno;
}

}  // namespace

PosixInterrupts::PosixInterrupts() {
  noted = 0;
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  wakeWriter = wake_[1];
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction action = {};
    action.sa_handler = kSignals[i] == SIGPIPE ? SIG_IGN : noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns
    sigaction(kSignals[i], &action, &former_[i]);
  }
}

PosixInterrupts::~PosixInterrupts() {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &former_[i], nullptr);
  wakeWriter = -1;
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

int PosixInterrupts::pending() { return noted; }

}  // namespace mb
