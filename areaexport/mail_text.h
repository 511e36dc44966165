// Stored text (code page 437) as the UTF-8 text of a mail, through the
// library's one table of glyphs.
#pragma once

#include <string>
#include <string_view>

namespace areaexport {

// A header value: the field without its surrounding blanks, every byte
// as its glyph, so that no line break or control byte of the data
// reaches the header.
std::string headerText(std::string_view field);

// A body line: tabs stay, every other byte as its glyph.
std::string bodyText(std::string_view line);

}  // namespace areaexport
