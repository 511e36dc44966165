// What loriket says about itself on its command line.
#pragma once

#include "base/program_options.h"

namespace reader {

const mb::ProgramInfo& programInfo();

}  // namespace reader
