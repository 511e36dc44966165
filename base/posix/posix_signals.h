// SIGINT, SIGTERM and SIGHUP noted for the library's safe points.
//
// The handlers only note the signal (the first one counts) and wake a
// waiting key read; they install without SA_RESTART, so a blocking call
// returns with EINTR. SIGPIPE is ignored: a printer command that quits
// early shows as a write error. One instance at a time; the destructor
// puts the former handlers back.
#pragma once

#include <csignal>
#include <iterator>

#include "base/platform.h"
#include "base/posix/wake_pipe.h"

namespace mb {

class PosixInterrupts : public Interrupts {
 public:
  PosixInterrupts();
  ~PosixInterrupts() override;
  PosixInterrupts(const PosixInterrupts&) = delete;
  PosixInterrupts& operator=(const PosixInterrupts&) = delete;

  int pending() override;
  // Readable from the moment a signal is noted: a reader polls it beside
  // its input so that no signal is missed between a check and a wait.
  int wakeFd() const { return wake_.readFd(); }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  WakePipe wake_;
  struct sigaction former_[std::size(kSignals)] = {};
};

}  // namespace mb
