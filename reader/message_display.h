// The display: a message with its header screen and "More..." pauses,
// the position line, and the end of an area told.
#pragma once

#include "reader/reader_state.h"

namespace reader {

// Displays the opened message and ends with the position line.
void showMessage(ReaderState& state);

// "[", the position, "] Last Message is", the area's lastMessage.
void printPositionLine(ReaderState& state, int position);

// Tells the user that the area has no more messages and waits for an
// answer, which is ignored.
void tellEndOfArea(ReaderState& state);

}  // namespace reader
