// Whether a typed directory can become an area's directory field.
#pragma once

#include <optional>
#include <string_view>

#include "areasetup/setup_state.h"

namespace areasetup {

constexpr std::string_view kDirectoryRequired = "Data Error - Directory Required";
constexpr std::string_view kDirectoryTooLong = "Data Error - Directory too long or contains @";
constexpr std::string_view kDirectoryUsed = "Data Error - Directory Already Used";

// Two paths name one directory when they differ only in letter case, in
// "/" for "\" or in trailing backslashes.
bool sameDirectory(std::string_view a, std::string_view b);

// The refusal text for the answer, or nothing when it may be stored for
// the chosen area: it must be given, fit the field with its marker
// without an "@" of its own, and be named by no other area (each area's
// message files need a directory of their own).
std::optional<std::string_view> directoryRefusal(SetupState& state, std::string_view answer);

}  // namespace areasetup
