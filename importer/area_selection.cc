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
    mb::AreaRecord record = state.areas.read(n);
    if (record.areaId == tag) {
      makeAreaCurrent(state, n, record);
      return;
    }
  }
  resolveUndefinedTag(state);
}

// The record goes first: when the run is cut off before the area is
// written, finishing it writes the area from the record.
void leaveArea(ImportState& state) {
  if (!areaIsCurrent(state.resumable)) return keepRecordAtAreaChange(state, std::nullopt);
  state.session.setStep(kStepLeaveArea);
  AreaWrite write = currentAreaWrite(state);
  CurrentArea& current = state.resumable.current;
  state.resumable.areaCounts[current.areaNumber] = current.filedCount;
  current.filedCount = 0;
  keepRecordAtAreaChange(state, write);
  state.session.setStep(kStepLeaveArea);
  state.areas.write(write.record, write.number);
}

AreaWrite currentAreaWrite(ImportState& state) {
  CurrentArea& current = state.resumable.current;
  current.area.lastRead = mb::toInt16(current.lastRead);
  current.area.lastMessage = mb::toInt16(current.lastMessage);
  return {current.areaNumber, current.area};
}

}  // namespace importer
