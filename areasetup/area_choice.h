// The area number question and what the answer chooses.
#pragma once

#include "areasetup/setup_state.h"

namespace areasetup {

// Asks until the answer lies in 0 to the listed count + 1. An existing
// area is read into the working record; the number after the last area
// chooses a new area and leaves the working record as it is, so that
// empty answers take the last listed area's values. False when the
// answer is 0: the user ends the program.
bool chooseArea(SetupState& state);

}  // namespace areasetup
