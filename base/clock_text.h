// The date, time and clock texts of the local calendar and clock.
#pragma once

#include <string>

#include "base/numbers.h"
#include "base/platform.h"

namespace mb {

// "MM-DD-YYYY"
std::string dateText(Clock& clock);
// "HH:MM:SS"
std::string timeText(Clock& clock);
// Seconds since local midnight in steps of 1/18.2 second.
Number clockSeconds(Clock& clock);

}  // namespace mb
