// A 64-bit digest of a stream of bytes, fed in pieces of any size: the
// same bytes give the same value however they are cut. It tells one
// packet from another, not a forger from the user: no cryptography.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mb {

class Digest {
 public:
  // Four lanes take the words in turn, so that a long stream is mixed four
  // words at a time.
  static constexpr size_t kLanes = 4;

  void add(std::string_view bytes);
  // The digest of everything added so far; adding may go on after it.
  uint64_t value() const;
  uint64_t length() const { return length_; }

 private:
  void mix(uint64_t word, size_t lane);
  // n bytes that all fall into the word being filled.
  void takeBytes(const unsigned char* p, size_t n);

  uint64_t state_[kLanes] = {0x6a09e667f3bcc909ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                             0xa54ff53a5f1d36f1ULL};
  uint64_t length_ = 0;
  // The bytes of a word not yet whole, low byte first.
  uint64_t partial_ = 0;
};

uint64_t digestOf(std::string_view bytes);

// Sixteen lower-case hexadecimal digits, and back (nullopt when the text
// is not exactly that).
std::string digestText(uint64_t digest);
std::optional<uint64_t> digestFromText(std::string_view text);

}  // namespace mb
