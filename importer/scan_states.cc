/*
 * Moves the scan between its Filing states and keeps state.output in step with them. Outputs open
 * through one helper that closes the earlier one first, and the state changes by events sent to
 * the filing machine, except at the preamble, where a fresh machine is set. A skip leaves the
 * output open, so takesLines, not the output, tells whether lines go anywhere.
 */
#include "importer/scan_states.h"

#include "importer/import_state.h"

namespace importer {

namespace {

constexpr const char* kConsoleName = "SCRN:";

// Opening another output closes the one before.
void openMessageOutput(ImportState& state, const std::string& name, mb::OpenMode mode, int step) {
  closeMessageOutput(state);
  // Closing sets a step of its own, so the step for opening is set after it.
  state.session.setStep(step);
  state.output = state.session.files().openFile(name, mode);
}

void openOverflow(ImportState& state) {
  openMessageOutput(state, kOverflowName, mb::OpenMode::kAppend, kStepOpenOverflow);
}

void move(ImportState& state, FilingEvent event) { state.resumable.current.filing.move(event); }

}  // namespace

// The scan starts here, in kPreamble.
void showPreamble(ImportState& state) {
  openMessageOutput(state, kConsoleName, mb::OpenMode::kOutput, kStepStartUp);
  state.resumable.current.filing = FilingMachine(Filing::kPreamble);
}

void beginStretch(ImportState& state) { move(state, FilingEvent::kBeginStretch); }

void skipStretch(ImportState& state) { move(state, FilingEvent::kSkipStretch); }

void copyStretch(ImportState& state) {
  // Opened before the move: if opening throws, the Filing state is still the earlier one.
  openOverflow(state);
  move(state, FilingEvent::kCopyStretch);
}

void resumeStretch(ImportState& state) {
  closeMessageOutput(state);
  // No event is sent, as the Filing state came back with the resumable state; kCopyStretch is
  // refused from kCopying.
  if (filingOf(state) == Filing::kCopying) openOverflow(state);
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
  if (!state.output.isOpen()) return;
  state.session.setStep(kStepCloseOutput);
  state.output.close();
}

Filing filingOf(const ImportState& state) { return state.resumable.current.filing.state(); }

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
  state.output.writeLine(line);
}

}  // namespace importer
