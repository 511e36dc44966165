#include "arealist/report.h"

#include "base/fatal_report.h"

namespace arealist {

void report(ListState& state) {
  mb::Console& console = state.session.console();
  console.endLine();
  state.session.failures().setStep(kStepReport);
  if (state.areas.length() == 0) {
    console.printText("Unable to find MESSAGE.DAT");
    console.endLine();
  } else {
    mb::printFatalReport(console, state.session.failures());
  }
  console.printText("EXIT ");
  console.endLine();
  state.session.stopTrapping();
}

}  // namespace arealist
