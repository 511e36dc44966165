/*
 * Builds the bytes a message digest is taken over, and writes digest and slot as a Message-ID.
 */
#include "areaexport/message_id.h"

#include "areaexport/mail_address.h"

namespace areaexport {

void appendPiece(std::string& pieces, std::string_view piece) {
  char length[8];
  for (size_t i = 0; i < sizeof length; ++i) {
    // Lowest byte first on every machine. The length keeps "ab", "c" apart from "a", "bc".
    length[i] = static_cast<char>(static_cast<uint64_t>(piece.size()) >> (8 * i));
  }
  pieces.append(length, sizeof length);
  pieces.append(piece);
}

void appendMessageId(std::string& out, const mb::Digest& digest, int slot) {
  out.append("<").append(mb::digestText(digest.value())).append(".");
  out.append(std::to_string(slot)).append("@").append(kMailDomain).append(">");
}

}  // namespace areaexport
