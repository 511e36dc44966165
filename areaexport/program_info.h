// What areaexport says about itself on its command line.
#pragma once

#include "base/program_options.h"

namespace areaexport {

const mb::ProgramInfo& programInfo();

}  // namespace areaexport
