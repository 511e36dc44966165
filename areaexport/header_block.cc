#include "areaexport/header_block.h"

#include "areaexport/encoded_words.h"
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

void appendDate(std::string& out, const std::optional<MailDate>& date, std::string_view stored,
                mb::Charset charset) {
  if (date) {
    appendField(out, "Date", headerDate(*date));
  } else {
    appendField(out, "X-Stored-Date", headerText(stored, charset));
  }
}

std::vector<FieldPiece> subjectPieces(const std::string& subject) {
  return {{subject, !isAscii(subject)}};
}

}  // namespace

void appendHeaderBlock(std::string& out, const mb::MessageHeader& header, mb::Charset charset,
                       const std::string& messageId) {
  std::string from = headerText(header.from, charset);
  std::optional<MailDate> date = packetDate(header.date);
  const std::string address = invalidAddress(from);
  out += "From " + address + " " + separatorDate(date.value_or(kNoDate)) + "\n";
  appendFoldedField(out, "From", mailbox(from, address));
  appendFoldedField(out, "To", mailbox(headerText(header.to, charset)));
  appendFoldedField(out, "Subject", subjectPieces(headerText(header.subject, charset)));
  appendDate(out, date, header.date, charset);
  appendField(out, "Message-ID", messageId);
  appendField(out, "MIME-Version", "1.0");
  appendField(out, "Content-Type", "text/plain; charset=utf-8");
  appendField(out, "Content-Transfer-Encoding", "8bit");
  out += '\n';
}

}  // namespace areaexport
