// The environment as the programs read it.
#pragma once

#include <string>
#include <string_view>

#include "base/platform.h"

namespace mb {

// The value of the variable named up to the first blank or "="; the empty
// text when it is not set or the name is empty.
std::string envValue(Environment& environment, std::string_view name);

}  // namespace mb
