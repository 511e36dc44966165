// One stored message as one message of the mailbox.
#pragma once

#include "areaexport/export_state.h"

namespace areaexport {

// Reads the open message file of the slot whole into state.message: the
// header block, the body lines in UTF-8 with the
// quoting of the mbox form, each ending in a line feed, and the empty
// line that ends a message. A file cut short gives what it holds: the
// header fields read before its end, empty fields after them.
void exportMessage(ExportState& state, mb::File& file, int slot);

}  // namespace areaexport
