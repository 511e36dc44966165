/*
 * Cuts lines off the front of text until none is left, adding each to the result.
 */
#include "base/told_lines.h"

#include <algorithm>

namespace mb {

std::string toldLines(std::string_view program, std::string_view text) {
  std::string told;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    told.append(program).append(": ").append(text.substr(0, end)).append("\n");
    // An unended last line has no line feed to skip, so the step stops at the end.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return told;
}

}  // namespace mb
