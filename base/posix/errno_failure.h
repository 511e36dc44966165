// The failure of an error that the operating system reports.
#pragma once

#include "base/failure.h"

namespace mb {

// Maps an errno value onto a failure code.
int failureFromErrno(int err);

// The failure for an errno value, with the system's words for it: its
// own code, or the code that this layer gives the case.
Failure errnoFailure(int err);
Failure errnoFailure(int err, int code);

}  // namespace mb
