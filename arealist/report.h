// The lister's report and end: of an empty area directory, reached
// without a failure, and of a failure that ends the run.
#pragma once

#include "arealist/list_state.h"

namespace arealist {

// "Unable to find MESSAGE.DAT", then "EXIT ".
void reportNoAreas(ListState& state);

// "Unable to find MESSAGE.DAT" for an empty directory, else the fatal
// report of the failure; then "EXIT ". The final report follows.
mb::ReportEnd report(ListState& state, const mb::Failure& failure, int step);

}  // namespace arealist
