// A Message-ID that stays the same as long as the message does: the
// same area, slot and contents give the same ID in every export.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace areaexport {

// 64-bit FNV-1a over pieces, each with its length before it, so that
// no two different lists of pieces run together into the same bytes.
class MessageDigest {
 public:
  void add(std::string_view piece);
  uint64_t value() const { return hash_; }

 private:
  void addByte(unsigned char byte);
  uint64_t hash_ = 14695981039346656037u;
};

// "<digest in 16 hex digits>.<slot>@messagebase.invalid"
std::string messageId(const MessageDigest& digest, int slot);

}  // namespace areaexport
