// The ways a run ends early: the importer's reports, and the write-back
// of the current area that comes before every report of a failure.
#pragma once

#include "base/session.h"
#include "importer/import_state.h"

namespace importer {

// Writes the current area back as leaving it would, with the counters of
// the message files created so far, so that no filed message is lost.
// A failure of that write is ignored: the report of the first one
// follows.
void rescueArea(ImportState& state);

// A line end, "Unable to find MESSAGE.DAT" and "EXIT ". Returns the exit
// status.
int reportNoAreas(ImportState& state);

// The current area written back, then a line end, the importer's report
// of the failure and "EXIT "; the final report follows.
mb::ReportEnd errorExit(ImportState& state, const mb::Failure& failure, int step);

}  // namespace importer
