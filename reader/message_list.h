// The list of an area's messages (L), and of those that a search finds
// (F): a row for each stored message in ring order from the oldest, 20
// rows a page with "More..." between pages. The list changes nothing.
#pragma once

#include <functional>
#include <string>

#include "base/stored_message.h"
#include "reader/command_loop.h"
#include "reader/reader_state.h"

namespace reader {

// Whether a stored message belongs on the list.
using ListFilter = std::function<bool(const mb::StoredMessage& message)>;

// Lists the messages that the filter takes; the screen is cleared at the
// first row only, so an empty list leaves the screen as it was. Returns
// the number command answered at a "More..." (kJump), else kNone; the
// count of rows listed goes to `listed`.
Command listMessages(ReaderState& state, const ListFilter& filter, int& listed);

// A row: the slot right-aligned in 5 columns, a blank, "*" when the
// message is unread, a blank, the sender in 20 columns, a blank, the
// subject cut to 50 columns; no row reaches column 80. The row is in the
// message's character set: UTF-8 fields are cut by cells, a wide
// character across an edge left out. The list draws codes below 32 as
// their pictures, so that they keep to their columns.
std::string listRow(int slot, bool unread, const mb::StoredMessage& message);

}  // namespace reader
