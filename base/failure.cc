/*
 * Keeps the first account given of a failure, and records its code with the current step.
 */
#include "base/failure.h"

namespace mb {

void Failure::noteDoing(std::string_view words, std::string_view fileName) {
  // A filled doing also protects file, so the two always describe the same step.
  if (!doing.empty()) return;
  file = fileName;
  doing = words;
  if (!fileName.empty()) {
    doing += ' ';
    doing += fileName;
  }
}

void FailureState::note(const Failure& failure) {
  failureCode_ = static_cast<int16_t>(failure.code);
  failingStep_ = static_cast<int16_t>(step_);
}

}  // namespace mb
