#include "areaexport/message_export.h"

#include <string>
#include <string_view>

#include "areaexport/header_block.h"
#include "areaexport/mail_text.h"
#include "areaexport/mboxrd.h"
#include "areaexport/message_id.h"
#include "base/stored_message.h"

namespace areaexport {

namespace {

// The area, the slot, every field and every line as stored: what the
// Message-ID is made of.
mb::Digest contentDigest(ExportState& state, int slot) {
  const mb::StoredMessage& stored = state.stored;
  const mb::MessageHeader& h = stored.header;
  const std::string number = std::to_string(slot);
  state.pieces.clear();
  const std::string_view fields[] = {state.area.areaId, number, h.from, h.to, h.date, h.subject};
  for (std::string_view piece : fields) appendPiece(state.pieces, piece);
  for (size_t i = 0; i < stored.lineCount(); ++i) appendPiece(state.pieces, stored.line(i));
  mb::Digest digest;
  digest.add(state.pieces);
  return digest;
}

// Each line is turned in place at the end of the message.
void appendBody(std::string& out, const mb::StoredMessage& stored) {
  for (size_t i = 0; i < stored.lineCount(); ++i) {
    const size_t start = out.size();
    appendBodyText(out, stored.line(i), stored.charset);
    endMboxLine(out, start);
  }
}

}  // namespace

void exportMessage(ExportState& state, mb::File& file, int slot) {
  // The whole file is read before any of it is written: its character
  // set is decided over all of it. A header cut short is exported with
  // the fields it holds.
  mb::readStoredMessage(file, state.stored);
  const mb::StoredMessage& stored = state.stored;
  state.id.clear();
  appendMessageId(state.id, contentDigest(state, slot), slot);
  state.message.clear();
  appendHeaderBlock(state.message, stored.header, stored.charset, state.id, state.header);
  appendBody(state.message, stored);
  state.message += '\n';
}

}  // namespace areaexport
