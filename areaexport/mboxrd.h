// The mbox form in which a body line can always be told from a
// message's first line, and given back unchanged.
#pragma once

#include <string>

namespace areaexport {

// Ends the line that out holds from byte start (written in place, with
// no copy of its own) with a line feed; a line that starts with "From ",
// after any number of '>', gets one '>' more, which a reader of the form
// takes off again.
void endMboxLine(std::string& out, size_t start);

}  // namespace areaexport
