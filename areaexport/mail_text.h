// Stored text as the UTF-8 text of a mail: a UTF-8 message as it is, a
// code page 437 one through the library's one table of glyphs. Control
// codes become their glyphs in either.
#pragma once

#include <string>
#include <string_view>

#include "base/charset.h"

namespace areaexport {

// A header value: the field without its surrounding blanks, every
// control byte as its glyph, so that no line break or control byte of
// the data reaches the header.
std::string headerText(std::string_view field, mb::Charset charset);
// The same appended to out, whose room a message's fields reuse.
void appendHeaderText(std::string& out, std::string_view field, mb::Charset charset);

// A body line: tabs stay, every other control byte as its glyph.
std::string bodyText(std::string_view line, mb::Charset charset);
// The same appended to out, whose room a message's lines reuse.
void appendBodyText(std::string& out, std::string_view line, mb::Charset charset);

}  // namespace areaexport
