#include "areaexport/message_export.h"

#include <string>

#include "areaexport/header_block.h"
#include "areaexport/mail_text.h"
#include "areaexport/mboxrd.h"
#include "areaexport/message_id.h"
#include "base/stored_message.h"

namespace areaexport {

namespace {

// The area, the slot and every field as stored, onto the pieces.
void appendHeaderPieces(ExportState& state, int slot, const mb::MessageHeader& h) {
  for (const std::string& piece :
       {state.area.areaId, std::to_string(slot), h.from, h.to, h.date, h.subject}) {
    appendPiece(state.pieces, piece);
  }
}

}  // namespace

void exportMessage(ExportState& state, mb::File& file, int slot) {
  // The whole file is read before any of it is written: its character
  // set is decided over all of it. A header cut short is exported with
  // the fields it holds.
  mb::readStoredMessage(file, state.stored);
  const mb::StoredMessage& stored = state.stored;
  state.pieces.clear();
  appendHeaderPieces(state, slot, stored.header);
  state.body.clear();
  for (size_t i = 0; i < stored.lineCount(); ++i) {
    appendPiece(state.pieces, stored.line(i));
    state.line.clear();
    appendBodyText(state.line, stored.line(i), stored.charset);
    appendMboxLine(state.body, state.line);
  }
  mb::Digest digest;
  digest.add(state.pieces);
  state.message.clear();
  appendHeaderBlock(state.message, stored.header, stored.charset, messageId(digest, slot));
  state.message += state.body;
  state.message += '\n';
}

}  // namespace areaexport
