// The four questions about the chosen area and the maximum they allow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "areasetup/setup_state.h"
#include "base/numbers.h"

namespace areasetup {

constexpr std::string_view kMaximumRefused = "Data Error - Maximum must be 1 to 32767";

// The maximum that an answer leaves in place of current: the answer
// taken whole when it lies in 1 to 32767; current for an answer of 0 or
// below as long as current is at least 1 (an area needs room for one
// message); nothing when the question must be asked again.
std::optional<int16_t> maximumFor(mb::Number answer, int16_t current);

// Identification, directory, description and maximum, each after a
// blank line, into the working record. Empty answers keep what it holds,
// but a new area must be given a directory.
void askQuestions(SetupState& state);

}  // namespace areasetup
