// Filing one message: its file in the next slot of the area's ring at its
// header block, and its completion at its origin line.
#pragma once

#include "importer/import_state.h"

namespace importer {

// Unless the area's messages are skipped or copied, creates the message
// file of the next slot as messageOutput; the overflow question comes
// first when the stop rule asks. The counters move only once the file
// exists.
void beginMessage(ImportState& state);

// The message line after its number: "  From <from>to <to>on <date>",
// cut or padded to 75 columns (cells of a UTF-8 text, bytes otherwise).
// Returns the line's character set, which it is drawn in.
mb::Charset composeMessageLine(const mb::MessageHeader& header, std::string& text);

// At an origin line: closes the message file, shows the message line on
// row 15, and notes the message for the new-mail list when it is
// addressed to the user. Does nothing outside a message being filed (the
// preamble on the console is none).
void completeMessage(ImportState& state);

}  // namespace importer
