// The mbox form in which a body line can always be told from a
// message's first line, and given back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace areaexport {

// Appends the line and a line feed; a line that starts with "From ",
// after any number of '>', gets one '>' more, which a reader of the
// form takes off again.
void appendMboxLine(std::string& out, std::string_view line);

}  // namespace areaexport
