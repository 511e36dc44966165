// Stored text as one line of UTF-8 output, for programs whose lines are
// cut into fields by tools: code page 437 through the console's table,
// UTF-8 as it is, every code below 32 and 127 as its picture (tabs and
// line feeds too, so that they cannot split a line or a field), and what
// the terminal would not draw (C1 codes, invisible format characters,
// bytes that are not UTF-8) as U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "base/charset.h"

namespace mb {

std::string pictureText(std::string_view text, Charset charset);

}  // namespace mb
