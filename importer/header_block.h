// The header block of a message: its start line and the three lines
// after it, and the header fields and area tag cut from their columns.
#pragma once

#include <string>

#include "importer/import_state.h"

namespace importer {

// A line that starts a message: it contains "Msg #: " anywhere.
bool isStartLine(std::string_view line);
// An origin line: its first "* Origin: " begins at the second character.
bool isOriginLine(std::string_view line);

// The fields of the block's four lines, uncut blanks kept; double quotes
// become apostrophes in from, to and subject, the date and the tag stay
// as cut. Whatever the fields held before is replaced.
void cutHeaderBlock(HeaderBlock& block);

// Takes the start line as line 1, reads lines 2 to 4 from the packet
// whatever they hold, and cuts the state's block from them.
void readHeaderBlock(ImportState& state, std::string_view startLine);

}  // namespace importer
