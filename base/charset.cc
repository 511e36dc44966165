#include "base/charset.h"

#include <algorithm>

#include "base/utf8.h"

namespace mb {

namespace {

bool endsLine(char c) { return c == '\r' || c == '\n'; }

// A sequence that a line end cut short, and where the next line begins.
struct LineEndCut {
  std::string_view bytes;
  size_t nextLine = std::string_view::npos;
};

// The line end is CR LF, or a CR or an LF alone.
LineEndCut lineEndCut(std::string_view text, size_t at, size_t length) {
  const size_t end = at + length;
  const bool crLf = text.substr(end, 2) == "\r\n";
  return {text.substr(at, length), end + (crLf ? 2 : 1)};
}

// The continuation bytes at the start of a line that complete the
// sequence cut at the end of the line before; 0 when they do not.
size_t restOfCut(std::string_view text, const LineEndCut& cut, size_t at, size_t run) {
  if (at != cut.nextLine) return 0;
  char joined[4];
  const size_t taken = std::min(run, sizeof joined - cut.bytes.size());
  std::copy(cut.bytes.begin(), cut.bytes.end(), joined);
  std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), taken, joined + cut.bytes.size());
  const std::string_view whole(joined, cut.bytes.size() + taken);
  const Utf8Step step = decodeUtf8(whole, 0);
  return step.kind == Utf8Step::kCharacter ? step.length - cut.bytes.size() : 0;
}

}  // namespace

Charset charsetOf(std::string_view text) {
  bool high = false;
  LineEndCut cut;
  for (size_t at = asciiLength(text); at < text.size(); at += asciiLength(text.substr(at))) {
    high = true;
    const Utf8Step step = decodeUtf8(text, at);
    if (step.kind == Utf8Step::kCharacter) {
      at += step.length;
    } else if (step.kind == Utf8Step::kCut) {
      const size_t next = at + step.length;
      if (next == text.size()) break;
      if (text[next] != '"' && !endsLine(text[next])) return Charset::kCp437;
      if (endsLine(text[next])) cut = lineEndCut(text, at, step.length);
      at = next;
    } else {
      const size_t rest = restOfCut(text, cut, at, step.length);
      if (rest == 0) return Charset::kCp437;
      at += rest;
    }
  }
  return high ? Charset::kUtf8 : Charset::kCp437;
}

}  // namespace mb
