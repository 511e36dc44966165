#include "areaexport/mail_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of every byte of the eight at p that is not printable
// ASCII, and maybe of some after the first: subtracting 0x20 from each
// byte borrows into the high bit of one below 0x20, adding 1 sets it in
// 0x7F, and it is set in 0x80 and above. No borrow or carry reaches a
// byte from printable ones before it, so the first mark is exact.
uint64_t notOwnGlyphs(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return ((word - 0x20 * kOnes) | (word + kOnes) | word) & kHighBits;
}

// The byte of the first mark, counted in memory order.
size_t firstMarked(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(marks)) / 8;
  }
}

// Where the run from at ends, or the first of the fewer than sixteen
// bytes left when it goes on so far: sixteen bytes a step where the
// processor has the instructions for it.
size_t ownGlyphRunBySixteen(std::string_view text, size_t at) {
#if defined(__SSE2__)
  constexpr size_t kBlock = sizeof(__m128i);
  const __m128i belowBlank = _mm_set1_epi8(0x1f);
  const __m128i tilde = _mm_set1_epi8(0x7e);
  for (; at + kBlock <= text.size(); at += kBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // Signed: the bytes from 0x80 on are below the blank.
    const __m128i own =
        _mm_andnot_si128(_mm_cmpgt_epi8(bytes, tilde), _mm_cmpgt_epi8(bytes, belowBlank));
    const auto marks = static_cast<unsigned>(~_mm_movemask_epi8(own)) & 0xffffU;
    if (marks != 0) return at + static_cast<size_t>(std::countr_zero(marks));
  }
#endif
  return at;
}

// The length of the run of printable ASCII from at, eight bytes at a
// time after the sixteen (a byte that ends the run is found again in the
// first word); after a whole step the last eight bytes of the
// text are taken at once too, over bytes of the run already known, so
// that the end of a line costs one step.
size_t ownGlyphRun(std::string_view text, size_t at) {
  constexpr size_t kWord = sizeof(uint64_t);
  size_t run = ownGlyphRunBySixteen(text, at);
  for (; run + kWord <= text.size(); run += kWord) {
    if (uint64_t marks = notOwnGlyphs(text.data() + run)) return run + firstMarked(marks);
  }
  if (run < text.size() && run >= at + kWord) {
    const size_t last = text.size() - kWord;
    const uint64_t marks = notOwnGlyphs(text.data() + last);
    return marks ? last + firstMarked(marks) : text.size();
  }
  while (run < text.size() && isOwnGlyph(text[run])) ++run;
  return run;
}

// The sequence at byte at of a UTF-8 text, whole; what is not UTF-8 (a
// sequence an old import cut) as U+FFFD, so that the mail stays UTF-8.
size_t appendSequence(std::string& out, std::string_view text, size_t at) {
  const mb::Utf8Step step = mb::decodeUtf8(text, at);
  out += step.kind == mb::Utf8Step::kCharacter ? text.substr(at, step.length)
                                               : mb::kReplacementCharacter;
  return at + step.length;
}

void appendGlyphs(std::string& out, std::string_view text, mb::Charset charset, bool keepTabs) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t run = ownGlyphRun(text, at);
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
}

}  // namespace

std::string headerText(std::string_view field, mb::Charset charset) {
  std::string out;
  appendHeaderText(out, field, charset);
  return out;
}

void appendHeaderText(std::string& out, std::string_view field, mb::Charset charset) {
  appendGlyphs(out, withoutBlanks(field), charset, false);
}

std::string bodyText(std::string_view line, mb::Charset charset) {
  std::string out;
  appendBodyText(out, line, charset);
  return out;
}

void appendBodyText(std::string& out, std::string_view line, mb::Charset charset) {
  appendGlyphs(out, line, charset, true);
}

}  // namespace areaexport
