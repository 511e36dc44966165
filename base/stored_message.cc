#include "base/stored_message.h"

namespace mb {

void readStoredMessage(File& file, StoredMessage& message) {
  // The character set is decided over the bytes as stored, quotes and
  // line ends with them, where a cut sequence is known for what it is.
  message.bytes.clear();
  file.tapInput([&message](int64_t, std::string_view read) { message.bytes.append(read); });
  message.header = readMessageHeader(file).header;
  message.body.clear();
  while (!file.atEnd()) {
    message.body.append(file.nextLine());
    message.body += '\n';
  }
  file.tapInput(nullptr);
  message.charset = charsetOf(message.bytes);
}

}  // namespace mb
