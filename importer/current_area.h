// An area made current: the step that selecting, choosing and creating
// an area end in.
#pragma once

#include "importer/import_state.h"

namespace importer {

// Area n with this record becomes current: its counters, dirPrefix and
// stop rule are taken, and the status line is shown on row 13.
void makeAreaCurrent(ImportState& state, int n, const mb::AreaRecord& record);

// The area of this number as the run has it: held since it was left
// (area_selection.h), else as MESSAGE.DAT holds it.
mb::AreaRecord areaRecordOf(ImportState& state, int n);

}  // namespace importer
