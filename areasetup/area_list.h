// The two first screens, the new-directory screen and the area list, and
// the choice of an area from the list.
#pragma once

#include <cstdint>

#include "areasetup/setup_state.h"

namespace areasetup {

// The number of areas a list visits for a file of this length: a
// trailing partial record counts as one more area.
int listedAreas(int64_t fileLength);

// No areas yet: the screen that announces a new directory; area 1 is
// chosen as a new area.
void showNewDirectory(SetupState& state);

// One line per area with its number and description; the working record
// ends up holding the last area listed.
void showAreaList(SetupState& state);

// Asks until the answer lies in 0 to the listed count + 1. An existing
// area is read into the working record; the number after the last area
// chooses a new area and leaves the working record as it is, so that
// empty answers take the last listed area's values. False when the
// answer is 0: the user ends the program.
bool chooseArea(SetupState& state);

}  // namespace areasetup
