/*
 * Names the files of a ring of message slots, and writes and reads the header line that each
 * begins with. The header functions work at the file's current position, so the caller opens the
 * file and handles the header before the body.
 */
#include "base/message_file.h"

#include <charconv>
#include <cstdlib>

#include "base/failure.h"

namespace mb {

// The digits are those of the slot as a number's text, without its sign;
// the importer names a file for every message.
std::string messageFileName(const std::string& dirPrefix, int slot) {
  char digits[16];
  // Widened to 64 bits first, because the absolute value of the lowest int does not fit in an int.
  char* end = std::to_chars(digits, digits + sizeof digits, std::abs(int64_t{slot})).ptr;
  std::string name;
  name.reserve(dirPrefix.size() + static_cast<size_t>(end - digits) + 4);
  name += dirPrefix;
  name.append(digits, end);
  name += ".MSG";
  return name;
}

int nextSlot(int lastMessage, int maxMessages) {
  int next = lastMessage + 1;
  return next > maxMessages ? 1 : next;
}

void writeMessageHeader(File& file, const MessageHeader& header) {
  file.writeQuoted(header.from);
  file.writeComma();
  file.writeQuoted(header.to);
  file.writeComma();
  file.writeQuoted(header.date);
  file.writeComma();
  file.writeQuoted(header.subject);
  file.writeLineEnd();
}

StoredHeader readMessageHeader(File& file) {
  StoredHeader stored;
  MessageHeader& h = stored.header;
  for (std::string* item : {&h.from, &h.to, &h.date, &h.subject}) {
    // The field is assigned only once readItem has returned, so an item cut short leaves its field
    // empty.
    try {
      *item = file.readItem();
    } catch (const Failure& failure) {
      if (failure.code != code::kInputPastEnd) throw;
      stored.complete = false;
      break;
    }
  }
  return stored;
}

}  // namespace mb
