/*
 * Quotes body lines for the mailbox, so that ">From x" is written as ">>From x".
 */
#include "areaexport/mboxrd.h"

namespace areaexport {

namespace {

bool looksLikeSeparator(std::string_view line) {
  size_t quotes = line.find_first_not_of('>');
  // An empty line or one of only '>' gives npos, which substr would answer with an exception, so
  // it is ruled out first.
  return quotes != std::string_view::npos && line.substr(quotes).starts_with("From ");
}

}  // namespace

void appendMboxLine(std::string& out, std::string_view line) {
  if (looksLikeSeparator(line)) out += '>';
  out += line;
  out += '\n';
}

}  // namespace areaexport
