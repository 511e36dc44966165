#include "reader/reader.h"

#include "base/failure.h"
#include "base/session.h"
#include "reader/command_loop.h"
#include "reader/message_display.h"
#include "reader/reader_state.h"

namespace reader {

namespace {

void printReportLine(ReaderState& state) {
  mb::Console& c = console(state);
  const mb::FailureState& f = state.session.failures();
  // Tested first, also after MESSAGE.DAT failed to open: the test then
  // fails in turn and the final report names that failure.
  if (state.areas.length() == 0) {
    c.printText("Unable to find MESSAGE.DAT");
  } else if (f.failureCode() == mb::code::kPathNotFound && f.failingStep() == kStepOpenMessage) {
    c.printText("Unable to Access Path ");
    c.printText(state.dirPrefix);
  } else {
    c.printText("ERROR");
    c.printNumber(f.failureCode());
    c.printText(" ON LINE");
    c.printNumber(f.failingStep());
  }
  c.endLine();
}

// The reader's report; the final report follows when a failure is
// pending. The reading position is not stored.
void report(ReaderState& state) {
  console(state).endLine();
  printReportLine(state);
  console(state).printText("PROGRAM HALT");
  console(state).endLine();
  state.session.stopTrapping();
}

int readMessages(ReaderState& state) {
  state.session.failures().installHandler();
  setStep(state, kStepOpenAreas);
  state.areas.open();
  if (state.areas.length() == 0) {
    report(state);
    return mb::kExitReport;
  }
  for (mb::Number a = chooseArea(state); a != 0; a = commandPrompt(state)) enterArea(state, a);
  showCredits(state);
  return mb::kExitNormal;
}

}  // namespace

int run(mb::Platform& platform) {
  mb::Session session(platform);
  ReaderState state(session);
  return session.run([&] { return readMessages(state); }, [&] { report(state); });
}

}  // namespace reader
