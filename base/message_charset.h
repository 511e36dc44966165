// The character set of a stored message, decided once for the whole
// file: its header line and its body together, so that a body in UTF-8
// under an ASCII header, or a field an old import cut inside a
// character, is read as the one text it is.
#pragma once

#include <string>
#include <vector>

#include "base/charset.h"
#include "base/message_file.h"

namespace mb {

Charset charsetOfMessage(const MessageHeader& header, const std::vector<std::string>& body);

}  // namespace mb
