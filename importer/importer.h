#pragma once

#include "base/platform.h"
#include "base/program_options.h"

namespace importer {

// Files the input packet MSGINPUT.DAT into the areas of MESSAGE.DAT in the
// working directory; returns the exit status.
int run(mb::Platform& platform);
// The same; with --again the packet is imported even when the import
// record says that it was.
int runCommand(mb::Platform& platform, const mb::CommandLine& commandLine);

}  // namespace importer
