#include "base/message_file.h"

namespace mb {

std::string messageFileName(const std::string& dirPrefix, Number slot) {
  return dirPrefix + digitsOf(slot) + ".MSG";
}

Number nextSlot(Number lastMessage, Number maxMessages) {
  Number next = lastMessage + 1;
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

MessageHeader readMessageHeader(Files& files, int number) {
  MessageHeader header;
  header.from = files.readItem(number);
  header.to = files.readItem(number);
  header.date = files.readItem(number);
  header.subject = files.readItem(number);
  return header;
}

}  // namespace mb
