/*
 * Runs the reader from start to exit status. The session is given two callbacks: one does the
 * reading, the other reports a failure that ends it. Both share one ReaderState, so the report can
 * tell from the areas how far the run had come.
 */
#include "reader/reader.h"

#include "base/failure.h"
#include "base/field_text.h"
#include "base/next_steps.h"
#include "base/session.h"
#include "reader/command_loop.h"
#include "reader/reader_state.h"
#include "reader/reading_position.h"

namespace reader {

namespace {

void printLine(mb::Console& c, const char* text) {
  c.printText(text);
  c.endLine();
}

void printFailureLine(ReaderState& state, const mb::Failure& failure, int step) {
  mb::Console& c = state.session.console();
  // A missing path is told by the area's directory only in the step that opens messages; elsewhere
  // it gets the general line with its code and step.
  if (failure.code == mb::code::kPathNotFound && step == kStepOpenMessage) {
    c.printText("Unable to Access Path ");
    mb::printField(c, state.dirPrefix);
  } else {
    c.printText("ERROR");
    c.printNumber(failure.code);
    c.printText(" ON LINE");
    c.printNumber(step);
  }
  c.endLine();
}

// An empty row, "Unable to find MESSAGE.DAT", "PROGRAM HALT".
void reportNoAreas(ReaderState& state) {
  mb::tellNoMessageBase(state.session.platform());
  mb::Console& c = state.session.console();
  c.endLine();
  printLine(c, "Unable to find MESSAGE.DAT");
  printLine(c, "PROGRAM HALT");
}

// The reader's report of a failure that ends the run; the final report
// follows. The reading position is not stored.
mb::ReportEnd report(ReaderState& state, const mb::Failure& failure, int step) {
  mb::Console& c = state.session.console();
  c.endLine();
  mb::Platform& platform = state.session.platform();
  // length() is asked only once the directory is known to be open.
  if (!state.areas.isOpen()) {
    mb::tellFailure(platform, failure);
    return mb::ReportEnd::kDirectoryNotOpen;
  }
  if (state.areas.length() == 0) {
    printLine(c, "Unable to find MESSAGE.DAT");
    mb::tellNoMessageBase(platform);
  } else {
    mb::tellFailure(platform, failure);
    printFailureLine(state, failure, step);
  }
  printLine(c, "PROGRAM HALT");
  return mb::ReportEnd::kFinalReport;
}

int readMessages(ReaderState& state) {
  // Set before the open, so that a failure there is reported with this step.
  state.session.setStep(kStepOpenAreas);
  state.areas.open();
  if (state.areas.length() == 0) {
    reportNoAreas(state);
    return mb::kExitReport;
  }
  // An area number enters that area and returns to the prompt; 0, from the menu or the prompt,
  // ends the loop and leads to the credits.
  for (int a = chooseArea(state); a != 0; a = commandPrompt(state)) enterArea(state, a);
  showCredits(state);
  return mb::kExitNormal;
}

}  // namespace

int run(mb::Platform& platform) {
  mb::Session session(platform);
  ReaderState state(session);
  return session.run(
      [&] { return readMessages(state); },
      [&](const mb::Failure& failure, int step) { return report(state, failure, step); });
}

}  // namespace reader
