// A message file read whole, once, for every program that shows, lists,
// searches or exports it: its header fields, its body lines, and the
// character set that the whole file is in, decided once from all its
// bytes (header line and body together), so that a body in UTF-8 under
// an ASCII header, or a field an old import cut inside a character, is
// read as the one text it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/charset.h"
#include "base/files.h"
#include "base/message_file.h"

namespace mb {

struct StoredMessage {
  MessageHeader header;  // a header cut short holds the fields read whole
  std::string body;      // the body lines, each ended by a line feed
  Charset charset = Charset::kCp437;
  std::string bytes;               // the file's data as stored, up to its end or a byte 26
  bool complete = true;            // the header line was there whole
  std::vector<size_t> lineEnds{};  // where each line's line feed stands in body

  size_t lineCount() const { return lineEnds.size(); }
  // Line i without its line feed.
  std::string_view line(size_t i) const;
};

// Reads the open file to its end into message, reusing its room, so that
// going over a ring of files costs no allocation once it has grown. What
// fails is thrown; message then holds what was read.
void readStoredMessage(File& file, StoredMessage& message);

// Every byte of the open file as stored, those after a byte 26 too, into
// bytes (reusing its room): a message file in one system call, for a
// first look that needs no fields and no lines.
void readStoredBytes(File& file, std::string& bytes);

}  // namespace mb
