/*
 * Prints the report piece by piece; the first line end closes whatever line was being printed, so
 * that the second can give the empty one.
 */
#include "base/fatal_report.h"

namespace mb {

void printFatalReport(Console& console, const Failure& failure, int step) {
  console.endLine();
  console.endLine();
  console.printText("FATAL ERROR IN MESSAGE READER");
  console.endLine();
  console.printText("LINE =");
  console.printNumber(step);
  console.printText(" ERROR CODE =");
  console.printNumber(failure.code);
  console.endLine();
}

}  // namespace mb
