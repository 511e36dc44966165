#include "areaexport/message_export.h"

#include <string>

#include "areaexport/header_block.h"
#include "areaexport/mail_text.h"
#include "areaexport/mboxrd.h"
#include "areaexport/message_id.h"
#include "base/message_charset.h"

namespace areaexport {

namespace {

// The area, the slot and every field and line as stored.
mb::Digest startDigest(const ExportState& state, int slot, const mb::MessageHeader& h) {
  mb::Digest digest;
  for (const std::string& piece :
       {state.area.areaId, std::to_string(slot), h.from, h.to, h.date, h.subject}) {
    addPiece(digest, piece);
  }
  return digest;
}

}  // namespace

void exportMessage(ExportState& state, mb::File& file, int slot) {
  // A header cut short is exported with the fields it holds.
  mb::MessageHeader header = mb::readMessageHeader(file).header;
  mb::Digest digest = startDigest(state, slot, header);
  // The whole file is read before any of it is written: its character
  // set is decided over all of it.
  state.lines.clear();
  while (!file.atEnd()) {
    state.lines.push_back(file.readLine());
    addPiece(digest, state.lines.back());
  }
  const mb::Charset charset = mb::charsetOfMessage(header, state.lines);
  state.body.clear();
  for (const std::string& line : state.lines) appendMboxLine(state.body, bodyText(line, charset));
  state.message.clear();
  appendHeaderBlock(state.message, header, charset, messageId(digest, slot));
  state.message += state.body;
  state.message += '\n';
}

}  // namespace areaexport
