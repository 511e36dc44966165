/*
 * Gives the text that shows a code page 437 glyph on a terminal, as UTF-8 or as plain ASCII, and
 * picks between the two from the locale variables. localeEncoding makes the choice and glyphText
 * applies it by looking the glyph up in one of two constant tables. Both tables have 256 entries,
 * so an unsigned char is a valid index without a test.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace mb {

namespace {

// clang-format off
constexpr std::string_view kUtf8Glyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 00
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 20
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 30
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 40
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 50
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 60
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 70
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // A0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // D0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // E0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",  // F0
};
// clang-format on

constexpr std::array<char, 256> asciiGlyphs() {
  std::array<char, 256> table{};
  for (int glyph = 0; glyph < 256; ++glyph) {
    // Codes 33 to 126 stand for themselves, 0 and 32 become a blank, and the rest become "?", one
    // character each: 65 gives "A" and 196, a line-drawing glyph, gives "?".
    bool printable = glyph > 32 && glyph < 127;
    table[glyph] = printable ? static_cast<char>(glyph) : (glyph == 0 || glyph == 32 ? ' ' : '?');
  }
  return table;
}

// Must outlive the calls of glyphText, which returns views into it.
constexpr std::array<char, 256> kAsciiGlyphs = asciiGlyphs();

bool namesUtf8(std::string locale) {
  // Lowercasing changes only the copy taken by value. The unsigned char parameter matters because
  // tolower is undefined for negative values.
  std::transform(locale.begin(), locale.end(), locale.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Both spellings count anywhere in the name, so en_US.UTF-8 and C.utf8 match.
  return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

}  // namespace

std::string_view glyphText(unsigned char glyph, GlyphEncoding encoding) {
  if (encoding == GlyphEncoding::kUtf8) return kUtf8Glyphs[glyph];
  // A view of exactly one character; no zero byte ends it, so use its size.
  return std::string_view(&kAsciiGlyphs[glyph], 1);
}

GlyphEncoding localeEncoding(Environment& environment) {
  // The first variable that is set and not empty decides, even when it names no UTF-8: LC_ALL=C
  // with LANG=en_US.UTF-8 gives ASCII. An empty value counts as unset.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    auto value = environment.get(name);
    if (value && !value->empty()) {
      return namesUtf8(*value) ? GlyphEncoding::kUtf8 : GlyphEncoding::kAscii;
    }
  }
  return GlyphEncoding::kAscii;
}

}  // namespace mb
