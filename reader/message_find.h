// F: the messages of the area that contain a text, listed as L lists them.
#pragma once

#include "reader/command_loop.h"
#include "reader/reader_state.h"

namespace reader {

// Asks for the text, as typed and trimmed at both ends (commas and quotes
// are part of it); an empty answer repeats the run's last search, and is
// nothing before the first. Returns what the list returns.
Command findMessages(ReaderState& state);

}  // namespace reader
