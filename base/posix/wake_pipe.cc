/*
 * Carries the news of a signal as a byte in a pipe: the handler writes it, a poll of the read end
 * sees it, and drainPipe empties the pipe for the next one.
 */
#include "base/posix/wake_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace mb {

WakePipe::WakePipe() {
  if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

WakePipe::~WakePipe() {
  for (int fd : fds_) {
    if (fd >= 0) close(fd);
  }
}

void wakeFromHandler(int writeFd) {
  int savedErrno = errno;
  char byte = 1;
  ssize_t ignored = write(writeFd, &byte, 1);  // a full pipe is awake already
  (void)ignored;
  errno = savedErrno;
}

bool drainPipe(int readFd) {
  bool held = false;
  pollfd ready = {readFd, POLLIN, 0};
  char bytes[64];
  // The poll with no timeout keeps the read from waiting; a read end of -1 skips the loop and
  // gives false.
  while (readFd >= 0 && poll(&ready, 1, 0) > 0 && read(readFd, bytes, sizeof bytes) > 0) {
    held = true;
  }
  return held;
}

}  // namespace mb
