// The moves of the packet scan between its Filing states
// (filing_machine.h), when the overflow question comes, and the one
// output (messageOutput) that takes the lines.
//
// The output that took the lines last may stay open while they go
// nowhere (after a skip, or a message whose origin line never came): it
// is closed only when the next output opens or the run ends.
#pragma once

#include <string>
#include <string_view>

#include "base/area_directory.h"
#include "importer/filing_machine.h"

namespace importer {

struct ImportState;

// When the overflow question comes in the current area.
class StopRule {
 public:
  // As the area is selected: after the message in slot maxMessages is
  // completed while the area was never read, else after the one in slot
  // lastRead. A stop slot of 0, as lastRead 0 gives, asks before the
  // first message.
  static StopRule of(const mb::AreaRecord& record);
  // Answered: not asked again while the area stays current.
  static StopRule never() { return StopRule(Kind::kNever, 0); }

  bool asksBeforeNextMessage() const { return kind_ == Kind::kNow; }
  // As a number, the way the import record keeps it: the slot after
  // which to ask, 0 to ask now, -1 never.
  int stopSlot() const;
  static StopRule ofStopSlot(int stopSlot);
  // The message in this slot was completed.
  void completed(int slot);

 private:
  enum class Kind { kNow, kAfterSlot, kNever };
  StopRule(Kind kind, int slot) : kind_(kind), slot_(slot) {}

  Kind kind_;
  int slot_;
};

// At start-up: the console becomes messageOutput and shows the preamble.
void showPreamble(ImportState& state);
// At selectArea: the stretch of a new tag files its messages unless the
// tag is skipped or the overflow question says otherwise.
void beginStretch(ImportState& state);
// The rest of the stretch is dropped.
void skipStretch(ImportState& state);
// OVERFLOW.TXT becomes messageOutput (appended to) for the rest of the
// stretch.
void copyStretch(ImportState& state);
// The message file of this name is created as messageOutput.
void openMessageFile(ImportState& state, const std::string& name);
// At the origin line of the message being filed.
void closeMessageFile(ImportState& state);
// At the end of the run: whatever output is still open.
void closeMessageOutput(ImportState& state);

// Where the packet lines go now.
Filing filingOf(const ImportState& state);
// Whether the area's messages are filed in this stretch.
bool filesMessages(const ImportState& state);
// Whether the packet lines reach messageOutput.
bool takesLines(const ImportState& state);
// One packet line, as read, and CR LF to messageOutput.
void writeOutputLine(ImportState& state, std::string_view line);

}  // namespace importer
