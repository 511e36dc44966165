// The failure an operation throws, for tables of expected failures.
#pragma once

#include <functional>
#include <optional>

#include "base/failure.h"

namespace mb::testing {

// The mb::Failure that op throws, whole, or none when it succeeds.
inline std::optional<Failure> failureFrom(const std::function<void()>& op) {
  try {
    op();
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

// The code of the mb::Failure that op throws, or 0 when it succeeds.
inline int failureOf(const std::function<void()>& op) {
  std::optional<Failure> failure = failureFrom(op);
  return failure ? failure->code : 0;
}

}  // namespace mb::testing
