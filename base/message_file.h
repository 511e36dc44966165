// Stored message files: one text file per slot of an area's ring, named
// dirPrefix, the slot's digits and ".MSG"; a header line of four quoted
// fields, then the body lines, every line ending in CR LF.
#pragma once

#include <string>

#include "base/files.h"
#include "base/numbers.h"

namespace mb {

struct MessageHeader {
  std::string from;
  std::string to;
  std::string date;
  std::string subject;
  bool operator==(const MessageHeader&) const = default;
};

std::string messageFileName(const std::string& dirPrefix, int slot);
// lastMessage + 1, or 1 when that exceeds maxMessages.
int nextSlot(int lastMessage, int maxMessages);

// The header line: four quoted fields separated by commas, then CR LF.
void writeMessageHeader(File& file, const MessageHeader& header);
struct StoredHeader {
  MessageHeader header;
  bool complete = true;
};

// Four quoted items; the rest of the line is consumed with the last one.
// A file that ends inside its header (the item read meets failure 62)
// gives the items read whole, leaves the others empty and is not
// complete; whether that is a failure is the caller's to say.
StoredHeader readMessageHeader(File& file);

}  // namespace mb
