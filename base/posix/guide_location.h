// Where the full guide, READER.DOC, lies for the program that runs: found
// from the program's own file, so that --help names the guide of the
// install or build tree that the program came from.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mb {

// What --help names when it cannot say where the guide is.
inline constexpr std::string_view kGuideName = "READER.DOC";

// The guide of the program at `program`: READER.DOC in the documentation
// directory as an install lays it out beside the program's bin directory,
// with every link resolved (the program's own, and the build tree's link
// to the source's doc/READER.DOC); kGuideName when there is none.
std::string guideBeside(const std::filesystem::path& program);

// guideBeside for this process's own program file.
std::string guideLocation();

}  // namespace mb
