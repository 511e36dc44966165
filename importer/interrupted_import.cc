#include "importer/interrupted_import.h"

#include <string>

#include "importer/header_block.h"

namespace importer {

// The whole packet is read once more, at the end of the run: no count is
// kept while the import runs, and the interrupted run has the time.
MessageCount countMessages(ImportState& state, int64_t offset) {
  MessageCount count;
  mb::File packet = state.session.files().openFile(kPacketName, mb::OpenMode::kInput);
  packet.useLineEnds(state.kept.lineEnds);
  while (!packet.atEnd()) {
    const int64_t start = packet.position();
    if (!isStartLine(packet.nextLine())) continue;
    ++count.total;
    if (start < offset) ++count.before;
  }
  packet.close();
  return count;
}

void tellInterrupted(ImportState& state) {
  if (!state.packet.isOpen()) return;
  const MessageCount count = countMessages(state, state.kept.point.position);
  state.session.platform().notes.tell("interrupted after " + std::to_string(count.before) +
                                      " of the packet's " + std::to_string(count.total) +
                                      " messages; run importer again to finish");
}

}  // namespace importer
