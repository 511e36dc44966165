#include "importer/error_exit.h"

#include "base/fatal_report.h"
#include "importer/area_selection.h"

namespace importer {

namespace {

// Fails with code 54 when MESSAGE.DAT could not be opened at all; the
// final report for that failure then ends the run.
void printReport(ImportState& state) {
  mb::Console& console = state.console;
  const mb::FailureState& failures = state.session.failures();
  const int code = failures.failureCode();
  const int step = failures.failingStep();
  if (state.areas.length() == 0) {
    printLine(console, "Unable to find MESSAGE.DAT");
  } else if (code == mb::code::kFileNotFound && step == kStepOpenPacket) {
    printLine(console, "Unable to find MSGINPUT.DAT");
  } else if (code == mb::code::kPathNotFound && step == kStepCreateMessage) {
    console.printText("Unable to Access Path ");
    printLine(console, state.dirPrefix);
  } else {
    mb::printFatalReport(state.console, state.session.failures());
  }
}

}  // namespace

void rescueArea(ImportState& state) {
  if (!areaIsCurrent(state)) return;
  try {
    storeArea(state);
  } catch (const mb::Failure&) {
    // The failure that ended the run is the one to report.
  }
}

int errorExit(ImportState& state) {
  rescueArea(state);
  state.console.endLine();
  printReport(state);
  printLine(state.console, "EXIT ");
  state.session.stopTrapping();
  return mb::kExitReport;
}

}  // namespace importer
