/*
 * Declares the area lister's entry point, which returns the exit code.
 */
#pragma once

#include "base/platform.h"

namespace arealist {

int run(mb::Platform& platform);

}  // namespace arealist
