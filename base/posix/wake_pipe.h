// A pipe that a signal handler makes readable, so that a wait that polls
// it beside its input misses no signal that comes between a check and the
// wait.
#pragma once

namespace mb {

class WakePipe {
 public:
  // Both ends non-blocking and closed on exec; -1 when no pipe could be
  // made.
  WakePipe();
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  int readFd() const { return fds_[0]; }
  int writeFd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

// For a signal handler: makes readable the pipe of this write end; errno
// stays as it was.
void wakeFromHandler(int writeFd);

// Reads what a pipe holds, without waiting; true when it held anything.
bool drainPipe(int readFd);

}  // namespace mb
