#include "areaexport/message_id.h"

#include "areaexport/mail_address.h"

namespace areaexport {

void appendPiece(std::string& pieces, std::string_view piece) {
  char length[8];
  for (size_t i = 0; i < sizeof length; ++i) {
    length[i] = static_cast<char>(static_cast<uint64_t>(piece.size()) >> (8 * i));
  }
  pieces.append(length, sizeof length);
  pieces.append(piece);
}

std::string messageId(const mb::Digest& digest, int slot) {
  return "<" + mb::digestText(digest.value()) + "." + std::to_string(slot) + "@" +
         std::string(kMailDomain) + ">";
}

}  // namespace areaexport
