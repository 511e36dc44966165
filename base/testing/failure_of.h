// The failure code an operation throws, for tables of expected failures.
#pragma once

#include <functional>

#include "base/failure.h"

namespace mb::testing {

// The code of the mb::Failure that op throws, or 0 when it succeeds.
inline int failureOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

}  // namespace mb::testing
