/*
 * Decodes one sequence at a time and builds on the shape of its bytes to measure and cut text. The
 * lead byte fixes the length and the range of the second byte, and the bytes after that need only
 * be continuations. Failures still return a length of at least 1, so a caller that adds it moves
 * on.
 */
#include "base/utf8.h"

#include <cstdint>
#include <cstring>

namespace mb {

namespace {

bool continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Lead {
  size_t length;  // of the whole sequence; 0 for a byte that starts none
  unsigned char secondLow;
  unsigned char secondHigh;
};

// The second byte's range is what keeps out overlong forms (C0, C1, E0,
// F0), surrogates (ED) and code points above U+10FFFF (F4, F5 on).
Lead leadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  // ED must be tested before the range E1 to EF that contains it, or the surrogate ED A0 80 would
  // pass.
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

constexpr size_t kMaxContinuations = 3;

// Takes the byte at at and up to three continuations: five bytes of 80 give a length of 4, and the
// fifth is left for the next call.
Utf8Step broken(std::string_view text, size_t at) {
  size_t length = 1;
  while (length <= kMaxContinuations && at + length < text.size() &&
         continues(static_cast<unsigned char>(text[at + length]))) {
    ++length;
  }
  return {Utf8Step::kBroken, 0, length};
}

}  // namespace

Utf8Step decodeUtf8(std::string_view text, size_t at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) return {Utf8Step::kCharacter, first, 1};
  const Lead lead = leadOf(first);
  if (lead.length == 0) return broken(text, at);
  // Keeps the lead's payload bits. For E6 9D B1 the mask is 0x0F, leaving 6; the next bytes make
  // it 0x19D, then 0x6771.
  char32_t code = first & (0x7Fu >> lead.length);
  for (size_t i = 1; i < lead.length; ++i) {
    if (at + i >= text.size()) return {Utf8Step::kCut, 0, i};
    const auto byte = static_cast<unsigned char>(text[at + i]);
    const bool fits = i == 1 ? byte >= lead.secondLow && byte <= lead.secondHigh : continues(byte);
    // The unfit byte is not counted, as it may start a character: C3 C3 A9 is cut after one byte,
    // and decoding at 1 gives U+00E9.
    if (!fits) return {Utf8Step::kCut, 0, i};
    code = code << 6 | (byte & 0x3Fu);
  }
  return {Utf8Step::kCharacter, code, lead.length};
}

// Eight bytes at a time: message texts are mostly ASCII.
size_t asciiLength(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  size_t at = 0;
  for (uint64_t word; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    // The loop below then finds the exact byte within this word; it also takes the last bytes that
    // fill no word.
    if (word & kHighBits) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

std::string_view codePointPrefix(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  const size_t lowest = maxBytes > kMaxContinuations ? maxBytes - kMaxContinuations : 0;
  // The byte at end exists, since text is longer than maxBytes. Four three-byte characters cut at
  // 8 step back over two continuations to 6.
  for (size_t end = maxBytes;; --end) {
    if (!continues(static_cast<unsigned char>(text[end]))) return text.substr(0, end);
    // Four continuations in a row cannot be UTF-8, so backing up further would find no better cut.
    if (end == lowest) return text.substr(0, maxBytes);
  }
}

}  // namespace mb
