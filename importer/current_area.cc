/*
 * Looks up area records and loads the chosen one into the working state, from which the status
 * line is drawn.
 */
#include "importer/current_area.h"

namespace importer {

namespace {

constexpr int kStatusRow = 13;

// Reads the working counters, not the record, so they must be filled before the call.
void showStatusLine(ImportState& state) {
  const CurrentArea& current = state.resumable.current;
  mb::Console& console = state.session.console();
  console.moveCursor(kStatusRow, 1);
  console.printText(" Area");
  console.printNumber(current.areaNumber);
  console.printText("    Max Messages");
  console.printNumber(current.maxMessages);
  console.printText("    Oldest Message");
  console.printNumber(current.lastMessage);
  console.printText("    Last Read");
  console.printNumber(current.lastRead);
  console.printText("       ");
  console.endLine();
}

}  // namespace

mb::AreaRecord areaRecordOf(ImportState& state, int n) {
  // A held write is newer than the stored record, so reading the file first would bring back old
  // counters.
  auto held = state.heldWrites.find(n);
  return held != state.heldWrites.end() ? held->second : state.areas.read(n);
}

// Leaves filedCount alone; leaveArea has already zeroed it for the area before.
void makeAreaCurrent(ImportState& state, int n, const mb::AreaRecord& record) {
  state.dirPrefix = record.dirPrefix();
  CurrentArea& current = state.resumable.current;
  current.areaNumber = n;
  current.area = record;
  current.maxMessages = record.maxMessages;
  current.lastRead = record.lastRead;
  current.lastMessage = record.lastMessage;
  current.stopRule = StopRule::of(record);
  showStatusLine(state);
}

}  // namespace importer
