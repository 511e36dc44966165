// The overflow question: the next message of the area would replace one
// that the user has not read.
#pragma once

#include "importer/import_state.h"

namespace importer {

// Asks what to do with the new messages of the current area. Whatever the
// answer, the question is not asked again in this stay and the record
// gets neverRead 0. Returns true for overwrite; copy and skip return
// false with the rest of the stretch copied to OVERFLOW.TXT or dropped.
bool askOverflow(ImportState& state);

}  // namespace importer
