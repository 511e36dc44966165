// A Message-ID that stays the same as long as the message does: the
// same area, slot and contents give the same ID in every export.
#pragma once

#include <string>
#include <string_view>

#include "base/digest.h"

namespace areaexport {

// Appends the piece with its length before it, so that no two different
// lists of pieces run together into the same bytes. The pieces of a
// message are put together so and digested at once: a call of the digest
// for each line costs more than the line.
void appendPiece(std::string& pieces, std::string_view piece);

// "<digest in 16 hex digits>.<slot>@messagebase.invalid>" appended to
// out, whose room the messages of a run reuse.
void appendMessageId(std::string& out, const mb::Digest& digest, int slot);

}  // namespace areaexport
