// The start of one message in the mailbox: the "From " line and the
// header fields.
#pragma once

#include <string>
#include <string_view>

#include "areaexport/mail_address.h"
#include "base/charset.h"
#include "base/message_file.h"

namespace areaexport {

// What the header blocks of a run reuse: room for the fields in UTF-8,
// and the addresses of the names met.
struct HeaderRoom {
  std::string from, to, subject, date;
  AddressBook addresses;
};

// Appends the "From " line, From:, To:, Subject:, the date, Message-ID:
// and the fields of a plain UTF-8 text, then the empty line that ends
// the header; every line ends in a line feed. The fields are in the
// message's character set; names and a subject that are not ASCII in
// the mail are written as encoded words. A stored date that does
// not have the packet's form is kept as text in X-Stored-Date: and the
// message has no Date:; its "From " line then gives the start of 1970.
void appendHeaderBlock(std::string& out, const mb::MessageHeader& header, mb::Charset charset,
                       std::string_view messageId, HeaderRoom& room);

}  // namespace areaexport
