/*
 * Turns a broken expectation into a line on stderr and an abort; failsOnlyWith catches Failure
 * alone, so an exception of another type passes through to its caller.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

#include "base/failure.h"

namespace mb::fuzz {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

bool failsOnlyWith(int code, const std::function<void()>& operation) {
  try {
    operation();
    return true;
  } catch (const Failure& failure) {
    if (failure.code != code) {
      std::fprintf(stderr, "unexpected failure %d (only %d may arise)\n", failure.code, code);
      std::abort();
    }
    return false;
  }
}

}  // namespace mb::fuzz
