// Saving and printing the current message: the quote header that says
// where it came from, then its body exactly as stored.
#pragma once

#include "reader/reader_state.h"

namespace reader {

// Asks for a file name until one can be opened, then writes the copy to
// it, replacing what the file held. Does nothing before a message of the
// area was opened.
void saveMessage(ReaderState& state);

// A form feed on a line of its own, then the copy, to the printer.
// Does nothing before a message of the area was opened. When the printer
// fails (no answer, out of paper, device error), an empty row and "Not
// printed: " with the reason instead; the reading goes on.
void printMessage(ReaderState& state);

// Reads the current message again from its start and writes the copy to
// the open output file; the message file is left open at its end.
void copyMessage(ReaderState& state, mb::File& output);

}  // namespace reader
