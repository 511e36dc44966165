/*
 * Moves the import from one area to the next through the working state in state.resumable.current.
 * leaveArea turns the working counters into a record to write, and selectArea then looks up the
 * next tag. Leaving must come first, since selectArea zeroes the area number that the write is
 * filed under.
 */
#include "importer/area_selection.h"

#include "importer/current_area.h"
#include "importer/kept_record.h"
#include "importer/scan_states.h"
#include "importer/undefined_area.h"

namespace importer {

void selectArea(ImportState& state, const std::string& tag) {
  state.resumable.currentAreaId = tag;
  beginStretch(state);
  state.resumable.current.areaNumber = 0;
  state.session.setStep(kStepSelectArea);
  for (int n = 1; n <= state.resumable.recordCount; ++n) {
    mb::AreaRecord record = areaRecordOf(state, n);
    if (record.areaId == tag) {
      makeAreaCurrent(state, n, record);
      return;
    }
  }
  resolveUndefinedTag(state);
}

// The record goes first: when the run is cut off before the areas are
// written, finishing it writes them from the record.
void leaveArea(ImportState& state, bool atEnd) {
  std::optional<AreaWrite> write;
  if (areaIsCurrent(state.resumable)) {
    state.session.setStep(kStepLeaveArea);
    write = currentAreaWrite(state);
    CurrentArea& current = state.resumable.current;
    // Assigned, not added: an area that files 2 messages, is left, and then files 1 more ends with
    // a count of 1.
    state.resumable.areaCounts[current.areaNumber] = current.filedCount;
    current.filedCount = 0;
  }
  if (!keepRecordAtAreaChange(state, write, atEnd)) return;
  state.session.setStep(kStepLeaveArea);
  writeHeldAreas(state, write);
}

AreaWrite currentAreaWrite(ImportState& state) {
  CurrentArea& current = state.resumable.current;
  // A counter that rounds to a value outside -32768 to 32767 is failure 6 here.
  current.area.lastRead = mb::toInt16(current.lastRead);
  current.area.lastMessage = mb::toInt16(current.lastMessage);
  return {current.areaNumber, current.area};
}

}  // namespace importer
