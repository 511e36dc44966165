// The current area: finding the area of a tag, and writing its counters
// back when it is left.
#pragma once

#include <string>

#include "importer/import_state.h"

namespace importer {

// Makes the area of the tag current: the first record whose whole areaId
// equals the tag byte for byte; when none does, the undefined-tag
// question decides. No area is current while the records are searched
// or the question is asked.
void selectArea(ImportState& state, const std::string& tag);

// Keeps the import record at the change of area, then writes the current
// area back (appending a created area) and keeps its count of filed
// messages for the log; writes nothing while no area is current.
void leaveArea(ImportState& state);

// The working counters into the working record: the whole record to
// write as its number.
AreaWrite currentAreaWrite(ImportState& state);

}  // namespace importer
