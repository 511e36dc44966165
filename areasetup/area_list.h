// The two first screens: the new-directory screen and the area list.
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

}  // namespace areasetup
