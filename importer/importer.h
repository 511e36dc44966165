#pragma once

#include "base/platform.h"

namespace importer {

// Files the input packet MSGINPUT.DAT into the areas of MESSAGE.DAT in the
// working directory; returns the exit status.
int run(mb::Platform& platform);

}  // namespace importer
