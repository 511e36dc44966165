/*
 * Prints how a run ends when there is nothing to list or when a failure stops it. Both ways start
 * with beginReport, which leaves the current line and sets the report step, so a failure while
 * reporting is placed there.
 */
#include "arealist/report.h"

#include "base/fatal_report.h"

namespace arealist {

namespace {

void beginReport(ListState& state) {
  state.session.console().endLine();
  state.session.setStep(kStepReport);
}

void printLine(mb::Console& console, const char* text) {
  console.printText(text);
  console.endLine();
}

}  // namespace

void reportNoAreas(ListState& state) {
  beginReport(state);
  printLine(state.session.console(), "Unable to find MESSAGE.DAT");
  printLine(state.session.console(), "EXIT ");
}

mb::ReportEnd report(ListState& state, const mb::Failure& failure, int step) {
  beginReport(state);
  // This test has to precede length, which needs an open directory; the caller learns of the case
  // from the returned value.
  if (!state.areas.isOpen()) return mb::ReportEnd::kDirectoryNotOpen;
  mb::Console& console = state.session.console();
  if (state.areas.length() == 0) {
    printLine(console, "Unable to find MESSAGE.DAT");
  } else {
    // The step passed in is where the failure arose; the session's own step is already the
    // report's.
    mb::printFatalReport(console, failure, step);
  }
  printLine(console, "EXIT ");
  return mb::ReportEnd::kFinalReport;
}

}  // namespace arealist
