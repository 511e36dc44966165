#include "base/message_charset.h"

namespace mb {

// The file's text as it was written: each field ends at its closing
// quote and each line at CR LF, where charsetOf takes a cut sequence.
Charset charsetOfMessage(const MessageHeader& header, const std::vector<std::string>& body) {
  std::string text;
  for (const std::string* field : {&header.from, &header.to, &header.date, &header.subject}) {
    text.append("\"").append(*field).append("\",");
  }
  text.append("\r\n");
  for (const std::string& line : body) text.append(line).append("\r\n");
  return charsetOf(text);
}

}  // namespace mb
