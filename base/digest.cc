#include "base/digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mb {

namespace {

constexpr uint64_t kMultiplier = 0x9fb21c651e98df25ULL;
constexpr size_t kWord = 8;

// The lane of the word that holds byte `length` of the stream.
size_t laneOf(uint64_t length) { return (length / kWord) % Digest::kLanes; }

uint64_t finalMix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// Eight bytes as one word, low byte first on every machine.
uint64_t wordAt(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  uint64_t w = 0;
  for (int i = static_cast<int>(kWord) - 1; i >= 0; --i) w = (w << 8) | p[i];
  return w;
}

}  // namespace

void Digest::mix(uint64_t word, size_t lane) {
  uint64_t& s = state_[lane];
  s = (s ^ word) * kMultiplier;
  s ^= s >> 29;
}

// A packet is a hundred megabytes: whole words are taken eight bytes at a
// time, only the ends of a piece byte by byte.
void Digest::add(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  if (n > 0 && length_ % kWord != 0) {
    const size_t head = std::min(n, kWord - length_ % kWord);
    takeBytes(p, head);
    p += head;
    n -= head;
  }
  for (; n >= kWord && laneOf(length_) != 0; p += kWord, n -= kWord, length_ += kWord) {
    mix(wordAt(p), laneOf(length_));
  }
  for (; n >= kLanes * kWord; p += kLanes * kWord, n -= kLanes * kWord) {
    for (size_t lane = 0; lane < kLanes; ++lane) mix(wordAt(p + lane * kWord), lane);
    length_ += kLanes * kWord;
  }
  for (; n >= kWord; p += kWord, n -= kWord, length_ += kWord) mix(wordAt(p), laneOf(length_));
  if (n > 0) takeBytes(p, n);
}

// The pieces of a message are its lines, and each of their ends falls
// anywhere in a word: the bytes there are put into the word at once.
void Digest::takeBytes(const unsigned char* p, size_t n) {
  const size_t lane = laneOf(length_);
  const size_t shift = 8 * (length_ % kWord);
  uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bytes, p, n);
  } else {
    for (size_t i = 0; i < n; ++i) bytes |= uint64_t{p[i]} << (8 * i);
  }
  partial_ |= bytes << shift;
  length_ += n;
  if (length_ % kWord != 0) return;
  mix(partial_, lane);
  partial_ = 0;
}

uint64_t Digest::value() const {
  Digest last = *this;
  // partial_ holds at most seven bytes, bits 0 to 55, so the low byte of the length fits above
  // them. Mixing into a copy leaves the running state untouched.
  last.mix(partial_ ^ (length_ << 56), laneOf(length_));
  uint64_t h = length_;
  for (uint64_t s : last.state_) h = finalMix(h ^ s) * kMultiplier;
  return finalMix(h);
}

uint64_t digestOf(std::string_view bytes) {
  Digest d;
  d.add(bytes);
  return d.value();
}

std::string digestText(uint64_t digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, digest >>= 4) text[static_cast<size_t>(i)] = kHex[digest & 15];
  return text;
}

std::optional<uint64_t> digestFromText(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return std::nullopt;
    value = (value << 4) | static_cast<uint64_t>(v);
  }
  return value;
}

}  // namespace mb
