// Changes of the terminal window's size (SIGWINCH), noted for the
// terminal and the keyboard. A change is neither a key nor an interrupt:
// it only makes the screen be drawn again whole, since the terminal may
// have reflowed or cleared it.
#pragma once

#include <csignal>

#include "base/posix/wake_pipe.h"

namespace mb {

class PosixWindowChanges {
 public:
  PosixWindowChanges();
  ~PosixWindowChanges();
  PosixWindowChanges(const PosixWindowChanges&) = delete;
  PosixWindowChanges& operator=(const PosixWindowChanges&) = delete;

  // Readable from the moment the size changed until take().
  int wakeFd() const { return wake_.readFd(); }
  // Whether the size changed since the last call.
  bool take();

 private:
  WakePipe wake_;
  struct sigaction former_ = {};
};

}  // namespace mb
