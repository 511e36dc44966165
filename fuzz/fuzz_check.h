// Invariants of the fuzz targets: a broken one is reported and aborts the
// run, so that the fuzzer keeps the input that broke it.
#pragma once

#include <functional>

namespace mb::fuzz {

void check(bool holds, const char* what);

// Runs an operation that may fail only with the given code; true when it
// did not fail.
bool failsOnlyWith(int code, const std::function<void()>& operation);

}  // namespace mb::fuzz
