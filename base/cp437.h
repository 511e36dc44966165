// The glyphs of the console's 8-bit character set (code page 437) as
// text: what the terminal shows, and what stored text becomes when it
// leaves the message base as UTF-8.
//
// Codes 1-31 and 127 show their pictures (smileys, arrows, the house),
// codes 0 and 32 a blank. A terminal whose locale is not UTF-8 gets
// printable ASCII as is and '?' for every other glyph.
#pragma once

#include <string_view>

#include "base/platform.h"

namespace mb {

enum class GlyphEncoding { kUtf8, kAscii };

std::string_view glyphText(unsigned char glyph, GlyphEncoding encoding);

// The encoding of the character type locale that the environment names
// (LC_ALL, else LC_CTYPE, else LANG; an empty value counts as unset).
GlyphEncoding localeEncoding(Environment& environment);

}  // namespace mb
