// What areasearch says about itself on its command line.
#pragma once

#include "base/program_options.h"

namespace areasearch {

// The statuses of a search, as grep's.
constexpr int kExitFound = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitTrouble = 2;

const mb::ProgramInfo& programInfo();

}  // namespace areasearch
