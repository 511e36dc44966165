// The UTF-8 encoding, strictly: shortest forms only, no surrogates,
// nothing above U+10FFFF. Positions are byte offsets from 0.
#pragma once

#include <cstddef>
#include <string_view>

namespace mb {

// U+FFFD, drawn in place of what cannot be shown.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Utf8Step {
  enum Kind {
    kCharacter,  // a whole sequence: code holds its code point
    kCut,        // the start of a sequence that the text's end or a byte
                 // that cannot continue it cuts short
    kBroken,     // a byte that starts no sequence, with the continuation
                 // bytes after it, at most three
  };
  Kind kind;
  char32_t code;  // 0 unless kind is kCharacter
  size_t length;  // at least 1
};

// The sequence that starts at byte at; at < text.size().
Utf8Step decodeUtf8(std::string_view text, size_t at);

// The number of bytes before the first byte of 0x80 or more.
size_t asciiLength(std::string_view text);

// The longest start of text of at most maxBytes bytes that ends where a
// code point begins (or at the end): the pieces of a line that is too
// long, a field cut to its room. Empty only when maxBytes is smaller than
// the first character; bytes that are not UTF-8 are cut at maxBytes.
std::string_view codePointPrefix(std::string_view text, size_t maxBytes);

}  // namespace mb
