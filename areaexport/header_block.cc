/*
 * Writes the start of one mailbox message from the stored header, with each stored text passed
 * through headerText before it enters a line and the date parsed once for both places that show
 * it.
 */
#include "areaexport/header_block.h"

#include "areaexport/mail_address.h"
#include "areaexport/mail_date.h"
#include "areaexport/mail_text.h"

namespace areaexport {

namespace {

// Mail readers need a date in every "From " line to know it for one.
constexpr MailDate kNoDate{1970, 1, 1, 0, 0, 0};

void appendField(std::string& out, std::string_view name, std::string_view value) {
  out += name;
  out += ": ";
  out += value;
  out += '\n';
}

// One of the two fields is written, not both, so a date that could not be parsed still reaches the
// reader.
void appendDate(std::string& out, const std::optional<MailDate>& date, std::string_view stored) {
  if (date) {
    appendField(out, "Date", headerDate(*date));
  } else {
    appendField(out, "X-Stored-Date", headerText(stored));
  }
}

}  // namespace

void appendHeaderBlock(std::string& out, const mb::MessageHeader& header,
                       const std::string& messageId) {
  std::string from = headerText(header.from);
  std::optional<MailDate> date = packetDate(header.date);
  // The address comes from the same converted name as the From: field, so the two agree.
  out += "From " + invalidAddress(from) + " " + separatorDate(date.value_or(kNoDate)) + "\n";
  appendField(out, "From", mailbox(from));
  appendField(out, "To", mailbox(headerText(header.to)));
  appendField(out, "Subject", headerText(header.subject));
  appendDate(out, date, header.date);
  appendField(out, "Message-ID", messageId);
  appendField(out, "MIME-Version", "1.0");
  appendField(out, "Content-Type", "text/plain; charset=utf-8");
  appendField(out, "Content-Transfer-Encoding", "8bit");
  out += '\n';
}

}  // namespace areaexport
