// The record of how far the packet is filed (IMPORTED.DAT), as the run
// keeps it: taken up at the start (the same packet again, a cut-off run
// to finish, or a fresh import), kept at every change of area, at every
// answer and at the end, and before the area write of an interrupt or an
// error exit. Every write of MESSAGE.DAT follows a record that holds it,
// so that going on from the record does it again.
#pragma once

#include <optional>
#include <string_view>

#include "importer/import_record.h"

namespace importer {

struct ImportState;

enum class Start { kFresh, kResumed, kAlreadyImported, kDamaged };

// The importer's status when IMPORTED.DAT is damaged.
constexpr int kExitDamagedRecord = 3;

// After the packet is open: how its lines end is decided over the whole
// packet, and the record of this packet taken up, unless again (then,
// and for a missing record or another packet's, the import starts
// fresh). A cut-off import goes on where its record stands, by the rule
// of line ends it began with; an import already done is told in one line.
// A damaged record (not empty but no whole record, or this packet's but
// not fitting the store) is told on the screen and in a note, and
// nothing is filed.
Start takeUpRecord(ImportState& state, bool again);

// The packet line about to be read starts here.
void noteLineStart(ImportState& state);
// A message's header block was read and its area is current (or
// skipped): the point to go on from if the run is cut off in it.
void noteMessageStart(ImportState& state);
// At a change of area, before the areas left are written back: false
// when no record is due, the write then held (area_selection.h).
bool keepRecordAtAreaChange(ImportState& state, const std::optional<AreaWrite>& write, bool atEnd);
// After a record: the held areas and the write written, in that order.
void writeHeldAreas(ImportState& state, const std::optional<AreaWrite>& write);
// At the end of the packet, before the last area is left: the record
// notes the log's length, to be cut back to when the end is done again.
void noteEndOfPacket(ImportState& state);
// After the log line: the packet is imported.
void keepRecordDone(ImportState& state);
// Before an interrupt or an error exit writes the current area back.
void keepRecordAtCutOff(ImportState& state, const std::optional<AreaWrite>& write);

// An answer typed, kept before it is acted on; or, while a cut-off run is
// finished, the answer it had given, shown after its prompt.
Answer askEntry(ImportState& state, std::string_view prompt, bool directory = false);

}  // namespace importer
