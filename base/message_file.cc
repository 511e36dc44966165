#include "base/message_file.h"

#include "base/failure.h"

namespace mb {

std::string messageFileName(const std::string& dirPrefix, int slot) {
  return dirPrefix + digitsOf(static_cast<Number>(slot)) + ".MSG";
}

int nextSlot(int lastMessage, int maxMessages) {
  int next = lastMessage + 1;
  return next > maxMessages ? 1 : next;
}

void writeMessageHeader(Files& files, int number, const MessageHeader& header) {
  files.writeQuoted(number, header.from);
  files.writeComma(number);
  files.writeQuoted(number, header.to);
  files.writeComma(number);
  files.writeQuoted(number, header.date);
  files.writeComma(number);
  files.writeQuoted(number, header.subject);
  files.writeLineEnd(number);
}

StoredHeader readMessageHeader(Files& files, int number) {
  StoredHeader stored;
  MessageHeader& h = stored.header;
  for (std::string* item : {&h.from, &h.to, &h.date, &h.subject}) {
    try {
      *item = files.readItem(number);
    } catch (const Failure& failure) {
      if (failure.code != code::kInputPastEnd) throw;
      stored.complete = false;
      break;
    }
  }
  return stored;
}

}  // namespace mb
