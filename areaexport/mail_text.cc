#include "areaexport/mail_text.h"

#include "base/cp437.h"

namespace areaexport {

namespace {

std::string_view withoutBlanks(std::string_view field) {
  size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Printable ASCII is its own glyph, so runs of it are taken at once: most
// of a message is such a run.
bool isOwnGlyph(char c) { return c >= ' ' && c <= '~'; }

std::string glyphs(std::string_view text, bool keepTabs) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    size_t run = at;
    while (run < text.size() && isOwnGlyph(text[run])) ++run;
    out.append(text.substr(at, run - at));
    if (run == text.size()) break;
    char c = text[run];
    if (keepTabs && c == '\t') {
      out += c;
    } else {
      out += mb::glyphText(static_cast<unsigned char>(c), mb::GlyphEncoding::kUtf8);
    }
    at = run + 1;
  }
  return out;
}

}  // namespace

std::string headerText(std::string_view field) { return glyphs(withoutBlanks(field), false); }

std::string bodyText(std::string_view line) { return glyphs(line, true); }

}  // namespace areaexport
