/*
 * Each character adds its piece to one growing string. Code page 437 goes byte by byte through the
 * glyph table, UTF-8 cell by cell, with control cells sent to that same table.
 */
#include "base/text_pictures.h"

#include "base/cp437.h"
#include "base/text_cells.h"

namespace mb {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void appendGlyph(std::string& out, char byte) {
  // Where char is signed, byte 0x82 would reach the table as -126 without the cast.
  out += glyphText(static_cast<unsigned char>(byte), GlyphEncoding::kUtf8);
}

void appendUtf8(std::string& out, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const TextCell cell = cellAt(text, at);
    if (cell.kind == TextCell::kControl) {
      appendGlyph(out, text[at]);
    } else if (cell.kind == TextCell::kReplaced) {
      out += kReplacement;
    } else {
      out.append(text.substr(at, cell.length));
    }
    at += cell.length;
  }
}

}  // namespace

std::string pictureText(std::string_view text, Charset charset) {
  std::string out;
  // A first guess only: a tab is one byte here but its picture takes three.
  out.reserve(text.size());
  if (charset == Charset::kUtf8) {
    appendUtf8(out, text);
  } else {
    for (char byte : text) appendGlyph(out, byte);
  }
  return out;
}

}  // namespace mb
