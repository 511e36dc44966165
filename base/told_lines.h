// What a program says outside its screens, on standard error: every line
// after the name the program is run by, so that the lines of several
// programs in one script's log tell whose they are.
#pragma once

#include <string>
#include <string_view>

namespace mb {

// Each line of text (ended by a line feed or by the end of text) as
// "PROGRAM: line\n"; nothing for an empty text.
std::string toldLines(std::string_view program, std::string_view text);

}  // namespace mb
