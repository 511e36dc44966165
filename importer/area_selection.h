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

// Keeps the count of filed messages of the current area for the log and
// its write; at the end of the packet, at a created area and once enough
// was filed since the last record, keeps the import record, then writes
// the areas left since the last (appending a created area). Between, the
// areas left are held (their writes in every record), read from there
// when selected again: a record takes two syncs, which cost more than
// all the rest of the run at every change of area.
void leaveArea(ImportState& state, bool atEnd = false);

// The working counters into the working record: the whole record to
// write as its number.
AreaWrite currentAreaWrite(ImportState& state);

}  // namespace importer
