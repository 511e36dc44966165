// The fatal report that the importer and the area lister share: their
// report of a failure they do not recognise.
#pragma once

#include "base/console.h"
#include "base/failure.h"

namespace mb {

// A line end, an empty line, "FATAL ERROR IN MESSAGE READER" on a line of
// its own, then "LINE =", the failing step, " ERROR CODE =" and the code.
void printFatalReport(Console& console, const Failure& failure, int step);

}  // namespace mb
