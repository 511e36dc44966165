// The ways a run ends early: the importer's reports, and the write-back
// of the current area that comes before every one of them.
#pragma once

#include "importer/import_state.h"

namespace importer {

// Writes the current area back as leaving it would, with the counters of
// the message files created so far, so that no filed message is lost.
// A failure of that write is ignored: the report of the first one
// follows.
void rescueArea(ImportState& state);

// The current area written back, then a line end, the importer's report
// and "EXIT "; then the handler is removed, which prints the final
// report when a failure is pending. Returns the exit status.
int errorExit(ImportState& state);

}  // namespace importer
