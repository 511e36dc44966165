#include "areaexport/message_export.h"

#include <string>

#include "areaexport/header_block.h"
#include "areaexport/mail_text.h"
#include "areaexport/mboxrd.h"
#include "areaexport/message_id.h"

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
  state.body.clear();
  while (!file.atEnd()) {
    std::string line = file.readLine();
    addPiece(digest, line);
    appendMboxLine(state.body, bodyText(line));
  }
  state.message.clear();
  appendHeaderBlock(state.message, header, messageId(digest, slot));
  state.message += state.body;
  state.message += '\n';
}

}  // namespace areaexport
