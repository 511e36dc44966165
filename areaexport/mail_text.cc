#include "areaexport/mail_text.h"

#include "base/cp437.h"
#include "base/utf8.h"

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

// The sequence at byte at of a UTF-8 text, whole; what is not UTF-8 (a
// sequence an old import cut) as U+FFFD, so that the mail stays UTF-8.
size_t appendSequence(std::string& out, std::string_view text, size_t at) {
  const mb::Utf8Step step = mb::decodeUtf8(text, at);
  out += step.kind == mb::Utf8Step::kCharacter ? text.substr(at, step.length)
                                               : mb::kReplacementCharacter;
  return at + step.length;
}

std::string glyphs(std::string_view text, mb::Charset charset, bool keepTabs) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    size_t run = at;
    while (run < text.size() && isOwnGlyph(text[run])) ++run;
    out.append(text.substr(at, run - at));
    if (run == text.size()) break;
    char c = text[run];
    if (charset == mb::Charset::kUtf8 && static_cast<unsigned char>(c) >= 0x80) {
      at = appendSequence(out, text, run);
      continue;
    }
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

std::string headerText(std::string_view field, mb::Charset charset) {
  return glyphs(withoutBlanks(field), charset, false);
}

std::string bodyText(std::string_view line, mb::Charset charset) {
  return glyphs(line, charset, true);
}

}  // namespace areaexport
