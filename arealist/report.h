// The lister's report and end, reached without a failure when there is
// no area directory, and as the failure handler.
#pragma once

#include "arealist/list_state.h"

namespace arealist {

// "Unable to find MESSAGE.DAT" for an empty directory, else the fatal
// report of the pending failure; then "EXIT " and trapping off, which
// adds the final report when a failure is pending. When the open itself
// failed, the length test fails with code 54 and that ends the run.
void report(ListState& state);

}  // namespace arealist
