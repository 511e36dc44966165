/*
 * Builds the header of one mailbox message by appending to the caller's text. The stored fields
 * are first turned into UTF-8 in the HeaderRoom, and the views of them are then used for the
 * addresses and the field lines.
 */
#include "areaexport/header_block.h"

#include "areaexport/encoded_words.h"
#include "areaexport/mail_date.h"
#include "areaexport/mail_text.h"

namespace areaexport {

namespace {

// Mail readers need a date in every "From " line to know it for one.
constexpr MailDate kNoDate{1970, 1, 1, 0, 0, 0};

void appendField(std::string& out, std::string_view name, std::string_view value) {
  out.append(name).append(": ").append(value).append("\n");
}

// The field in UTF-8 in room, reused from message to message.
std::string_view fieldText(std::string& room, std::string_view stored, mb::Charset charset) {
  // The view returned points into room and lasts until room is next changed, so fields needed at
  // the same time must have rooms of their own.
  room.clear();
  appendHeaderText(room, stored, charset);
  return room;
}

void appendDate(std::string& out, const std::optional<MailDate>& date, std::string_view stored,
                mb::Charset charset, std::string& room) {
  // Needed for a parsed date, which is appended to whatever room holds.
  room.clear();
  if (date) {
    appendHeaderDate(room, *date);
    appendField(out, "Date", room);
  } else {
    appendField(out, "X-Stored-Date", fieldText(room, stored, charset));
  }
}

void appendSeparator(std::string& out, std::string_view address,
                     const std::optional<MailDate>& date) {
  out.append("From ").append(address).append(" ");
  appendSeparatorDate(out, date.value_or(kNoDate));
  out += '\n';
}

}  // namespace

void appendHeaderBlock(std::string& out, const mb::MessageHeader& header, mb::Charset charset,
                       std::string_view messageId, HeaderRoom& room) {
  // Both names are held as views at once, hence two rooms. The date is parsed once, so the
  // separator and the date field cannot disagree.
  const std::string_view from = fieldText(room.from, header.from, charset);
  const std::string_view to = fieldText(room.to, header.to, charset);
  const std::optional<MailDate> date = packetDate(header.date);
  const std::string_view address = room.addresses.addressOf(from);
  appendSeparator(out, address, date);
  // The sender's address is used here for the last time, before the recipient's is looked up in
  // the same address book.
  appendMailboxField(out, "From", from, address);
  appendMailboxField(out, "To", to, room.addresses.addressOf(to));
  appendTextField(out, "Subject", fieldText(room.subject, header.subject, charset));
  appendDate(out, date, header.date, charset, room.date);
  appendField(out, "Message-ID", messageId);
  out.append(
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "Content-Transfer-Encoding: 8bit\n"
      "\n");
}

}  // namespace areaexport
