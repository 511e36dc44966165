#include "areaexport/message_id.h"

#include <cstdio>

#include "areaexport/mail_address.h"

namespace areaexport {

void MessageDigest::add(std::string_view piece) {
  uint64_t length = piece.size();
  for (int shift = 0; shift < 64; shift += 8) addByte(static_cast<unsigned char>(length >> shift));
  for (char c : piece) addByte(static_cast<unsigned char>(c));
}

void MessageDigest::addByte(unsigned char byte) {
  hash_ ^= byte;
  hash_ *= 1099511628211u;
}

std::string messageId(const MessageDigest& digest, int slot) {
  char text[48];
  std::snprintf(text, sizeof text, "<%016llx.%d@", static_cast<unsigned long long>(digest.value()),
                slot);
  return text + std::string(kMailDomain) + ">";
}

}  // namespace areaexport
