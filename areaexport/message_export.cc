#include "areaexport/message_export.h"

#include <string>

#include "areaexport/header_block.h"
#include "areaexport/mail_text.h"
#include "areaexport/mboxrd.h"
#include "areaexport/message_id.h"
#include "base/stored_message.h"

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
  // The whole file is read before any of it is written: its character
  // set is decided over all of it. A header cut short is exported with
  // the fields it holds.
  mb::readStoredMessage(file, state.stored);
  const mb::StoredMessage& stored = state.stored;
  mb::Digest digest = startDigest(state, slot, stored.header);
  state.body.clear();
  for (size_t i = 0; i < stored.lineCount(); ++i) {
    addPiece(digest, stored.line(i));
    state.line.clear();
    appendBodyText(state.line, stored.line(i), stored.charset);
    appendMboxLine(state.body, state.line);
  }
  state.message.clear();
  appendHeaderBlock(state.message, stored.header, stored.charset, messageId(digest, slot));
  state.message += state.body;
  state.message += '\n';
}

}  // namespace areaexport
