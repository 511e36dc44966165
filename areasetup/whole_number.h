// Answers to the number prompts are taken as whole numbers before they
// are tested, so that a fraction can neither address record 0 nor store
// a maximum of 0.
#pragma once

#include <cmath>

#include "base/numbers.h"

namespace areasetup {

// The nearest whole number, halfway cases to even.
inline mb::Number nearestWhole(mb::Number value) { return std::nearbyint(value); }

}  // namespace areasetup
