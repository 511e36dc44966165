#include "areaexport/mail_text.h"

#include "base/cp437.h"

namespace areaexport {

namespace {

std::string_view withoutBlanks(std::string_view field) {
  size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

void appendGlyph(std::string& out, char byte) {
  out += mb::glyphText(static_cast<unsigned char>(byte), mb::GlyphEncoding::kUtf8);
}

}  // namespace

std::string headerText(std::string_view field) {
  std::string out;
  for (char byte : withoutBlanks(field)) appendGlyph(out, byte);
  return out;
}

std::string bodyText(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char byte : line) {
    if (byte == '\t') {
      out += byte;
    } else {
      appendGlyph(out, byte);
    }
  }
  return out;
}

}  // namespace areaexport
