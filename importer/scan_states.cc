#include "importer/scan_states.h"

#include "importer/import_state.h"

namespace importer {

namespace {

constexpr const char* kConsoleName = "SCRN:";

// Opening another output closes the one before.
void openMessageOutput(ImportState& state, const std::string& name, mb::OpenMode mode, int step) {
  closeMessageOutput(state);
  state.session.setStep(step);
  state.session.files().openFile(name, mode, kOutputFile);
  state.outputOpen = true;
}

void move(ImportState& state, FilingEvent event) { state.filing.move(event); }

}  // namespace

StopRule StopRule::of(const mb::AreaRecord& record) {
  int slot = record.neverRead != 0 ? record.maxMessages : record.lastRead;
  return slot == 0 ? StopRule(Kind::kNow, 0) : StopRule(Kind::kAfterSlot, slot);
}

int StopRule::stopSlot() const {
  switch (kind_) {
    case Kind::kNow:
      return 0;
    case Kind::kAfterSlot:
      return slot_;
    case Kind::kNever:
      return -1;
  }
  return -1;
}

StopRule StopRule::ofStopSlot(int stopSlot) {
  if (stopSlot < 0) return never();
  return stopSlot == 0 ? StopRule(Kind::kNow, 0) : StopRule(Kind::kAfterSlot, stopSlot);
}

void StopRule::completed(int slot) {
  if (kind_ == Kind::kAfterSlot && slot == slot_) kind_ = Kind::kNow;
}

// The scan starts here, in kPreamble.
void showPreamble(ImportState& state) {
  openMessageOutput(state, kConsoleName, mb::OpenMode::kOutput, kStepStartUp);
  state.filing = FilingMachine(Filing::kPreamble);
}

void beginStretch(ImportState& state) { move(state, FilingEvent::kBeginStretch); }

void skipStretch(ImportState& state) { move(state, FilingEvent::kSkipStretch); }

void copyStretch(ImportState& state) {
  openMessageOutput(state, kOverflowName, mb::OpenMode::kAppend, kStepOpenOverflow);
  move(state, FilingEvent::kCopyStretch);
}

void openMessageFile(ImportState& state, const std::string& name) {
  openMessageOutput(state, name, mb::OpenMode::kOutput, kStepCreateMessage);
  move(state, FilingEvent::kOpenMessage);
}

void closeMessageFile(ImportState& state) {
  closeMessageOutput(state);
  move(state, FilingEvent::kCloseMessage);
}

void closeMessageOutput(ImportState& state) {
  if (!state.outputOpen) return;
  state.session.setStep(kStepCloseOutput);
  state.outputOpen = false;
  state.session.files().closeFile(kOutputFile);
}

Filing filingOf(const ImportState& state) { return state.filing.state(); }

bool filesMessages(const ImportState& state) {
  Filing filing = filingOf(state);
  return filing != Filing::kCopying && filing != Filing::kSkipping;
}

bool takesLines(const ImportState& state) {
  Filing filing = filingOf(state);
  return filing == Filing::kPreamble || filing == Filing::kInMessage || filing == Filing::kCopying;
}

void writeOutputLine(ImportState& state, std::string_view line) {
  state.session.setStep(kStepWriteOutput);
  state.session.files().writeLine(kOutputFile, line);
}

}  // namespace importer
