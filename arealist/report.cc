/*
 * Prints the lines that end a run without a usable area directory or after a failure, and passes
 * the matching advice to the platform. report chooses by the state of the directory first and by
 * the failure second.
 */
#include "arealist/report.h"

#include "base/fatal_report.h"
#include "base/next_steps.h"

namespace arealist {

namespace {

// This replaces the current step, so report takes the step that failed as an argument.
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
  mb::tellNoMessageBase(state.session.platform());
  beginReport(state);
  printLine(state.session.console(), "Unable to find MESSAGE.DAT");
  printLine(state.session.console(), "EXIT ");
}

mb::ReportEnd report(ListState& state, const mb::Failure& failure, int step) {
  beginReport(state);
  mb::Platform& platform = state.session.platform();
  // Asked before the length, which only an open directory has.
  if (!state.areas.isOpen()) {
    mb::tellFailure(platform, failure);
    return mb::ReportEnd::kDirectoryNotOpen;
  }
  mb::Console& console = state.session.console();
  // An empty directory outranks the failure, whose code is then not printed here.
  if (state.areas.length() == 0) {
    printLine(console, "Unable to find MESSAGE.DAT");
    mb::tellNoMessageBase(platform);
  } else {
    mb::tellFailure(platform, failure);
    mb::printFatalReport(console, failure, step);
  }
  printLine(console, "EXIT ");
  return mb::ReportEnd::kFinalReport;
}

}  // namespace arealist
