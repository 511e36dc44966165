#pragma once

#include <cstdint>

#include "base/platform.h"
#include "base/program_options.h"

namespace importer {

// Files the input packet MSGINPUT.DAT into the areas of MESSAGE.DAT in the
// working directory; returns the exit status.
int run(mb::Platform& platform);
// At a change of area the import record is kept once this many bytes of
// the packet were filed since the last one (area_selection.h): a record
// and its two syncs cost some milliseconds however little they cover.
constexpr int64_t kRecordEvery = 256 * 1024 * 1024;
// run with another such interval (0: a record at every change of area).
int runRecordingEvery(mb::Platform& platform, int64_t recordEvery);
// The same; with --again the packet is imported even when the import
// record says that it was.
int runCommand(mb::Platform& platform, const mb::CommandLine& commandLine);

}  // namespace importer
