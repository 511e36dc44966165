/*
 * Declares the entry point that runs the reader and returns its exit status.
 */
#pragma once

#include "base/platform.h"

namespace reader {

int run(mb::Platform& platform);

}  // namespace reader
