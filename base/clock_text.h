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

// The value of the variable named up to the first blank or "="; the empty
// text when it is not set or the name is empty.
std::string envValue(Environment& environment, std::string_view name);

}  // namespace mb
