#pragma once

#include "base/platform.h"

namespace importer {

int run(mb::Platform& platform);

}  // namespace importer
