// The record of how far the packet is filed (IMPORTED.DAT), as the run
// keeps it: taken up at the start (the same packet again, a cut-off run
// to finish, or a fresh import), kept at every change of area, at every
// answer and at the end, and before the area write of an interrupt or an
// error exit. Every write of MESSAGE.DAT follows a record that holds it,
// so that going on from the record does it again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/digest.h"
#include "base/platform.h"
#include "importer/import_record.h"
#include "importer/scan_states.h"

namespace importer {

struct ImportState;

// The state just before the message now being read began.
struct MessagePoint {
  int64_t position = 0;    // of its start line in the packet
  bool inStretch = false;  // false: before its area was selected
  int recordCount = 0;
  // The tag filed under: before a selection, the one of the area left.
  std::optional<std::string> currentAreaId;
  int lastRead = 0;
  int lastMessage = 0;
  int filedCount = 0;
  int stopSlot = 0;
  Filing filing = Filing::kPreamble;
  int16_t neverRead = 0;
  size_t newMailLength = 0;
  size_t answers = 0;
  int64_t overflowLength = 0;
};

struct KeptRecord {
  int64_t packetLength = 0;
  mb::LineEnds lineEnds = mb::LineEnds::kCarriageReturn;
  // The digest of the packet as far as a record's point asked for.
  mb::Digest digest;
  // The bytes that the reading of lines took last, and the digests of the
  // packet before and through them, while that reading has gone through
  // every byte from the first.
  int64_t tappedAt = 0;
  std::string_view tapped;
  mb::Digest beforeTapped;
  mb::Digest throughTapped;
  bool tappedWhole = true;
  // The packet read again, through a handle of its own, for bytes that
  // are no longer held.
  std::unique_ptr<mb::FileHandle> packet;
  std::string chunk;  // the bytes read again
  MessagePoint point;
  std::optional<int64_t> logLength;
  std::vector<Answer> answers;
  size_t replayNext = 0;  // answers from here on are given again
  size_t replayEnd = 0;
  int64_t lineStart = 0;  // of the packet line read last
  // Whether the next record goes at the end of IMPORTED.DAT (a fresh
  // import writes the file afresh first), and the bytes the file holds.
  bool appending = false;
  size_t recordFileLength = 0;
};

enum class Start { kFresh, kResumed, kAlreadyImported };

// After the packet is open: how its lines end is decided over the whole
// packet, and the record of this packet taken up, unless again (then,
// and for a missing or damaged record or another packet, the import
// starts fresh). A cut-off import goes on where its record stands, by the
// rule of line ends it began with; an import already done is told in one
// line.
Start takeUpRecord(ImportState& state, bool again);

// The packet line about to be read starts here.
void noteLineStart(ImportState& state);
// A message's header block was read and its area is current (or
// skipped): the point to go on from if the run is cut off in it.
void noteMessageStart(ImportState& state);
// At a change of area, before the area left is written back.
void keepRecordAtAreaChange(ImportState& state, const std::optional<AreaWrite>& write);
// At the end of the packet, before the last area is left: the record
// notes the log's length, to be cut back to when the end is done again.
void noteEndOfPacket(ImportState& state);
// After the log line: the packet is imported.
void keepRecordDone(ImportState& state);
// Before an interrupt or an error exit writes the current area back.
void keepRecordAtCutOff(ImportState& state, const AreaWrite& write);

// An answer typed, kept before it is acted on; or, while a cut-off run is
// finished, the answer it had given, shown after its prompt.
Answer askEntry(ImportState& state, std::string_view prompt, bool directory = false);

}  // namespace importer
