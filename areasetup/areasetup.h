/*
 * Declares the entry point that runs the area setup and returns its exit status.
 */
#pragma once

#include "base/platform.h"

namespace areasetup {

int run(mb::Platform& platform);

}  // namespace areasetup
