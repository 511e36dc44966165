// The machine's clocks: local calendar time, a steady clock, and sleep.
#pragma once

#include "base/platform.h"

namespace mb {

class PosixClock : public Clock {
 public:
  LocalTime now() override;
  double steadySeconds() override;
  // Returns early when a signal arrives, so that the caller can act on it.
  void sleepFor(double seconds) override;
};

}  // namespace mb
