// What areasetup says about itself on its command line.
#pragma once

#include "base/program_options.h"

namespace areasetup {

const mb::ProgramInfo& programInfo();

}  // namespace areasetup
