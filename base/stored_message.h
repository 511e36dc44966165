// A message file read whole for a search or a list: its header fields,
// its body, and the character set that the whole file is in, decided
// once from all its bytes.
#pragma once

#include <string>

#include "base/charset.h"
#include "base/files.h"
#include "base/message_file.h"

namespace mb {

struct StoredMessage {
  MessageHeader header;  // a header cut short holds the fields read whole
  std::string body;      // the body lines, each ended by a line feed
  Charset charset = Charset::kCp437;
  std::string bytes;  // the file as stored
};

// Reads the open file to its end into message, reusing its room, so that
// going over a ring of files costs no allocation once it has grown.
void readStoredMessage(File& file, StoredMessage& message);

}  // namespace mb
