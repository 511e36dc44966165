// The block of one area: two blank lines and five lines of its fields.
#pragma once

#include "arealist/list_state.h"

namespace arealist {

// Prints the working record as area state.area. A directory field
// without its marker fails with code 5 after the first line.
void printAreaBlock(ListState& state);

}  // namespace arealist
