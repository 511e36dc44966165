// What arealist says about itself on its command line.
#pragma once

#include "base/program_options.h"

namespace arealist {

const mb::ProgramInfo& programInfo();

}  // namespace arealist
