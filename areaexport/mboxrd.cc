#include "areaexport/mboxrd.h"

namespace areaexport {

namespace {

bool looksLikeSeparator(std::string_view line) {
  // Nearly every line is told by its first byte.
  if (line.empty() || (line[0] != '>' && line[0] != 'F')) return false;
  size_t quotes = line.find_first_not_of('>');
  return quotes != std::string_view::npos && line.substr(quotes).starts_with("From ");
}

}  // namespace

void endMboxLine(std::string& out, size_t start) {
  if (looksLikeSeparator(std::string_view(out).substr(start))) out.insert(start, 1, '>');
  out += '\n';
}

}  // namespace areaexport
