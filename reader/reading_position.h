// The reading position: entering an area, advancing along its ring of
// slots to the next message file that exists, jumping to a slot, and
// storing the position back; and the open message file it leaves.
#pragma once

#include "base/message_file.h"
#include "base/numbers.h"
#include "reader/reader_state.h"

namespace reader {

// Loads area a (rounded to a whole record number by the caller) and
// prints the position line; nothing is open and nothing read yet.
void enterArea(ReaderState& state, int a);

enum class Advance { kOpened, kEndOfArea };

// Moves to the next slot whose file exists and opens it, passing over
// missing ones silently; or tells the user the area has no more and
// returns kEndOfArea.
Advance nextMessage(ReaderState& state);

// The following nextMessage opens slot m, or the next existing slot.
void jumpToMessage(ReaderState& state, int m);

// Writes lastRead (and neverRead 0) back into the area's record, whole,
// when a message of the area was opened.
void storeLastRead(ReaderState& state);

// Closes the current message file, if one is open.
void closeMessageFile(ReaderState& state);

// The header of the open message file. A file that ends inside its
// header is a resume point: its failure 62 is noted and resumed, and the
// items read whole are shown, the others empty.
mb::MessageHeader readStoredHeader(ReaderState& state);

}  // namespace reader
