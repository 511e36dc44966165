// What importer says about itself on its command line.
#pragma once

#include "base/program_options.h"

namespace importer {

constexpr const char* kAgainOption = "--again";

const mb::ProgramInfo& programInfo();

}  // namespace importer
