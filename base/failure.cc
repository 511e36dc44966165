/*
 * Keeps a failure's code together with the step current when it is noted, both narrowed to 16
 * bits.
 */
#include "base/failure.h"

namespace mb {

void FailureState::note(const Failure& failure) {
  failureCode_ = static_cast<int16_t>(failure.code);
  failingStep_ = static_cast<int16_t>(step_);
}

}  // namespace mb
