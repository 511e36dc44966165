// Creating an area for an undefined tag: its directory on disk, its
// description and maximum, and a new record that becomes current.
#pragma once

#include <optional>
#include <string_view>

#include "importer/import_state.h"

namespace importer {

// Asks for the directory until one is created, then for the description
// and the maximum, and makes the new area current as area recordCount + 1.
// Its record reaches MESSAGE.DAT when the area is left.
void createArea(ImportState& state);

}  // namespace importer
