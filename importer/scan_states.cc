#include "importer/scan_states.h"

#include "importer/import_state.h"

namespace importer {

namespace {

constexpr const char* kConsoleName = "SCRN:";

// Opening another output closes the one before.
void openMessageOutput(ImportState& state, const std::string& name, mb::OpenMode mode, int step) {
  closeMessageOutput(state);
  state.session.setStep(step);
  state.output = state.session.files().openFile(name, mode);
}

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

void showPreamble(ImportState& state) {
  openMessageOutput(state, kConsoleName, mb::OpenMode::kOutput, kStepStartUp);
  state.filing = Filing::kPreamble;
}

void beginStretch(ImportState& state) { state.filing = Filing::kBetweenMessages; }

void skipStretch(ImportState& state) { state.filing = Filing::kSkipping; }

void copyStretch(ImportState& state) {
  openMessageOutput(state, kOverflowName, mb::OpenMode::kAppend, kStepOpenOverflow);
  state.filing = Filing::kCopying;
}

void openMessageFile(ImportState& state, const std::string& name) {
  openMessageOutput(state, name, mb::OpenMode::kOutput, kStepCreateMessage);
  state.filing = Filing::kInMessage;
}

void closeMessageFile(ImportState& state) {
  closeMessageOutput(state);
  state.filing = Filing::kBetweenMessages;
}

void closeMessageOutput(ImportState& state) {
  if (!state.output.isOpen()) return;
  state.session.setStep(kStepCloseOutput);
  state.output.close();
}

bool filesMessages(const ImportState& state) {
  return state.filing != Filing::kCopying && state.filing != Filing::kSkipping;
}

bool takesLines(const ImportState& state) {
  return state.filing == Filing::kPreamble || state.filing == Filing::kInMessage ||
         state.filing == Filing::kCopying;
}

void writeOutputLine(ImportState& state, std::string_view line) {
  state.session.setStep(kStepWriteOutput);
  state.output.writeLine(line);
}

}  // namespace importer
