// Stored fields in front of the user, each in the character set that its
// own bytes are in: code page 437 one cell a byte, as it always was, and
// UTF-8 as the cells of base/text_cells.h. A field of MESSAGE.DAT decides
// its set by itself (charsetOf), since each was typed or taken from a
// packet apart; a message's header fields take the set of their file.
#pragma once

#include <string>
#include <string_view>

#include "base/charset.h"
#include "base/console.h"

namespace mb {

// The text in exactly this many columns: code page 437 cut or padded by
// bytes, UTF-8 by cells (a wide one that would cross the edge is left
// out).
std::string textInColumns(std::string_view text, Charset charset, int columns);

// A field of MESSAGE.DAT, or a path taken from one, as one piece: the
// piece rule counts its cells.
void printField(Console& console, std::string_view field);
// The same for a field that fills its room of this many columns, so that
// what follows it stands where it stands after a code page 437 field of
// that width; a code page 437 field is printed as stored.
void printField(Console& console, std::string_view field, int columns);

}  // namespace mb
