#pragma once

#include <string_view>

#include "areaexport/export_state.h"
#include "base/platform.h"

namespace areaexport {

// Writes the area that `area` names (its number or its tag) to the
// mailbox stream in the mbox form. A failure is one line on the errors
// stream, status 1; MESSAGE.DAT and the message files are only read.
int run(mb::Platform& platform, ExportStreams streams, std::string_view area);

}  // namespace areaexport
