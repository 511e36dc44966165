#include "base/stored_message.h"

#include <algorithm>
#include <limits>

namespace mb {

namespace {

void readParts(File& file, StoredMessage& message) {
  StoredHeader stored = readMessageHeader(file);
  message.header = std::move(stored.header);
  message.complete = stored.complete;
  file.appendLines(message.body, message.lineEnds);
}

// Calls read, with every byte that the file reads meanwhile appended to
// bytes.
template <class Read>
void whileTapped(File& file, std::string& bytes, Read read) {
  bytes.clear();
  file.tapInput([&bytes](int64_t, std::string_view taken) { bytes.append(taken); });
  try {
    read();
  } catch (...) {
    file.tapInput(nullptr);
    throw;
  }
  file.tapInput(nullptr);
}

}  // namespace

std::string_view StoredMessage::line(size_t i) const {
  const size_t start = i == 0 ? 0 : lineEnds[i - 1] + 1;
  return std::string_view(body).substr(start, lineEnds[i] - start);
}

// The character set is decided over the bytes as stored, quotes and line
// ends with them, where a cut sequence is known for what it is. The bytes
// are taken as the file reads them, mostly in one piece: a message file
// is read by one system call.
void readStoredMessage(File& file, StoredMessage& message) {
  message.body.clear();
  message.lineEnds.clear();
  whileTapped(file, message.bytes, [&] { readParts(file, message); });
  // What follows a byte 26 is no part of the message.
  message.bytes.resize(std::min(message.bytes.size(), static_cast<size_t>(file.position())));
  message.charset = charsetOf(message.bytes);
}

void readStoredBytes(File& file, std::string& bytes) {
  whileTapped(file, bytes, [&] { file.skipTo(std::numeric_limits<int64_t>::max()); });
}

}  // namespace mb
