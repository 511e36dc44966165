#include "base/fatal_report.h"

namespace mb {

void printFatalReport(Console& console, const FailureState& failures) {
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

}  // namespace mb
