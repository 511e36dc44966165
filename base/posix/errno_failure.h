// The failure code of an error that the operating system reports.
#pragma once

namespace mb {

// Maps an errno value onto a failure code.
int failureFromErrno(int err);

}  // namespace mb
