// Whether a typed directory can become the chosen area's directory field.
#pragma once

#include <optional>
#include <string_view>

#include "areasetup/setup_state.h"

namespace areasetup {

constexpr std::string_view kDirectoryRequired = "Data Error - Directory Required";
constexpr std::string_view kDirectoryTooLong = "Data Error - Directory too long or contains @";
constexpr std::string_view kDirectoryUsed = "Data Error - Directory Already Used";

// The refusal text for the answer, or nothing when it may be stored: it
// must be given, fit the field with its marker, and be named by no other
// listed area (each area's message files need a directory of their own).
std::optional<std::string_view> directoryRefusal(SetupState& state, std::string_view answer);

}  // namespace areasetup
