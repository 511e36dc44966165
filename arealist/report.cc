#include "arealist/report.h"

namespace arealist {

namespace {

void printFatalReport(ListState& state) {
  mb::Console& console = state.session.console();
  const mb::FailureState& failures = state.session.failures();
  console.endLine();
  console.endLine();
  console.printText("FATAL ERROR IN MESSAGE READER");
  console.endLine();
  console.printText("LINE =");
  console.printNumber(failures.failingStep());
  console.printText(" ERROR CODE =");
  console.printNumber(failures.failureCode());
  console.endLine();
}

}  // namespace

void report(ListState& state) {
  mb::Console& console = state.session.console();
  console.endLine();
  state.session.failures().setStep(kStepReport);
  if (state.areas.length() == 0) {
    console.printText("Unable to find MESSAGE.DAT");
    console.endLine();
  } else {
    printFatalReport(state);
  }
  console.printText("EXIT ");
  console.endLine();
  state.session.stopTrapping();
}

}  // namespace arealist
