// Exit statuses that tests expect and the programs do not name.
#pragma once

#include <csignal>

namespace mb::testing {

// The end of keyboard input counts as SIGHUP: a run whose keys ran out.
constexpr int kExitHangup = 128 + SIGHUP;

}  // namespace mb::testing
