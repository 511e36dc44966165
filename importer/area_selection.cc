/*
 * Finds the area record of a tag, holds its counters in the shared ImportState while messages are
 * filed, and writes them back when the area is left. Selecting copies a record into the working
 * counters, filing moves those counters, and leaving puts them into the working record again.
 * selectArea sets areaNumber to 0 and does not itself write the area that was current, so
 * leaveArea must come before it.
 */
#include "importer/area_selection.h"

#include "importer/undefined_area.h"

namespace importer {

namespace {

constexpr int kStatusRow = 13;

void showStatusLine(ImportState& state) {
  mb::Console& console = state.session.console();
  console.moveCursor(kStatusRow, 1);
  console.printText(" Area");
  console.printNumber(state.areaNumber);
  console.printText("    Max Messages");
  console.printNumber(state.maxMessages);
  console.printText("    Oldest Message");
  console.printNumber(state.lastMessage);
  console.printText("    Last Read");
  console.printNumber(state.lastRead);
  console.printText("       ");
  console.endLine();
}

}  // namespace

void selectArea(ImportState& state, const std::string& tag) {
  state.currentAreaId = tag;
  beginStretch(state);
  state.areaNumber = 0;
  state.session.setStep(kStepSelectArea);
  for (int n = 1; n <= state.recordCount; ++n) {
    mb::AreaRecord record = state.areas.read(n);
    if (record.areaId == tag) {
      makeAreaCurrent(state, n, record);
      return;
    }
  }
  resolveUndefinedTag(state);
}

void makeAreaCurrent(ImportState& state, int n, const mb::AreaRecord& record) {
  state.dirPrefix = record.dirPrefix();
  state.areaNumber = n;
  state.area = record;
  state.maxMessages = record.maxMessages;
  state.lastRead = record.lastRead;
  state.lastMessage = record.lastMessage;
  state.stopRule = StopRule::of(record);
  // Prints from the state, so the fields above must be set first.
  showStatusLine(state);
}

// The record goes first: when the run is cut off before the area is
// written, finishing it writes the area from the record.
void leaveArea(ImportState& state) {
  if (!areaIsCurrent(state)) return keepRecordAtAreaChange(state, std::nullopt);
  state.session.setStep(kStepLeaveArea);
  AreaWrite write = currentAreaWrite(state);
  // Assigned, not added: after a stay with 2 messages, a later stay with 1 leaves 1 here.
  state.areaCounts[state.areaNumber] = state.filedCount;
  state.filedCount = 0;
  keepRecordAtAreaChange(state, write);
  // Set again in case keeping the record moved the step, so that a failed write is reported at
  // this one.
  state.session.setStep(kStepLeaveArea);
  state.areas.write(write.record, write.number);
}

AreaWrite currentAreaWrite(ImportState& state) {
  state.area.lastRead = mb::toInt16(state.lastRead);
  state.area.lastMessage = mb::toInt16(state.lastMessage);
  return {state.areaNumber, state.area};
}

}  // namespace importer
