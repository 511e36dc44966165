#include "importer/kept_record.h"

#include <algorithm>

#include "base/clock_text.h"
#include "importer/import_state.h"
#include "importer/scan_states.h"

namespace importer {

namespace {

constexpr size_t kDigestChunk = 64 * 1024;
// IMPORTED.DAT starts afresh rather than grow past this.
constexpr size_t kRecordFileLimit = 1024 * 1024;

mb::Files& files(ImportState& state) { return state.session.files(); }

// The reading of lines hands the digest every byte it takes. A record's
// point is the start of a message just read, in the bytes taken last or
// just before them, and the digest is kept no further back than those.
void tapPacket(ImportState& state) {
  KeptRecord& kept = state.kept;
  state.packet.tapInput([&kept](int64_t offset, std::string_view bytes) {
    kept.tappedWhole =
        kept.tappedWhole && offset == kept.tappedAt + static_cast<int64_t>(kept.tapped.size());
    if (!kept.tappedWhole) return;
    if (kept.digest.length() < kept.beforeTapped.length()) kept.digest = kept.beforeTapped;
    kept.beforeTapped = kept.throughTapped;
    kept.throughTapped.add(bytes);
    kept.tappedAt = offset;
    kept.tapped = bytes;
  });
}

// The packet's bytes from `at` on, no further than `length`: from those
// taken last when they hold `at`, else read again.
std::string_view bytesFrom(KeptRecord& kept, int64_t at, int64_t length) {
  int64_t inTapped = at - kept.tappedAt;
  if (kept.tappedWhole && inTapped >= 0 && inTapped < static_cast<int64_t>(kept.tapped.size())) {
    return kept.tapped.substr(static_cast<size_t>(inTapped), static_cast<size_t>(length - at));
  }
  kept.chunk.resize(kDigestChunk);
  size_t want = static_cast<size_t>(std::min<int64_t>(length - at, kDigestChunk));
  return std::string_view(kept.chunk.data(), kept.packet->readAt(at, kept.chunk.data(), want));
}

// The digest of the packet's first `length` bytes, going on from where
// it stands; it starts again from the bytes taken last, or else from the
// packet's first byte, when it stands past length or before those bytes.
uint64_t digestTo(ImportState& state, int64_t length) {
  KeptRecord& kept = state.kept;
  const int64_t digested = static_cast<int64_t>(kept.digest.length());
  const bool inTapped = kept.tappedWhole && length >= kept.tappedAt;
  if (digested > length || (inTapped && digested < kept.tappedAt)) {
    kept.digest = inTapped ? kept.beforeTapped : mb::Digest();
  }
  while (static_cast<int64_t>(kept.digest.length()) < length) {
    std::string_view bytes = bytesFrom(kept, static_cast<int64_t>(kept.digest.length()), length);
    if (bytes.empty()) break;
    kept.digest.add(bytes);
  }
  return kept.digest.value();
}

// What the copy holds on disk: a record must not count lines that a
// failing disk never took.
int64_t overflowLengthNow(ImportState& state) {
  if (filingOf(state) != Filing::kCopying || !state.output.isOpen()) {
    return state.kept.point.overflowLength;
  }
  state.session.setStep(kStepWriteOutput);
  files(state).flushAll();
  return state.output.fileLength();
}

// The record of the state at the point, with the area write to follow.
ImportRecord recordAtPoint(ImportState& state, const std::optional<AreaWrite>& write) {
  const MessagePoint& p = state.kept.point;
  ImportRecord r;
  r.packetLength = state.kept.packetLength;
  r.lineEnds = state.kept.lineEnds;
  r.filedLength = p.position;
  r.filedDigest = digestTo(state, p.position);
  r.resumable = p.resumable;
  r.newMail = state.newMail.substr(0, p.newMailLength);
  r.overflowLength = p.overflowLength;
  r.logLength = state.kept.logLength;
  r.areaWrite = write;
  for (const auto& [number, area] : state.heldWrites) r.heldWrites.push_back({number, area});
  r.answers = state.kept.answers;
  r.replayFrom = p.answers;
  return r;
}

// The message files and OVERFLOW.TXT are on the disk before the record
// that counts them as filed, and the record is before the area write
// that follows it: a power cut may lose what the last record does not
// cover, and a re-run does it again. Each record is appended to
// IMPORTED.DAT in one write, between two syncs (renaming a new file over
// it at every change of area cost more than all the rest of the record);
// the second finds little to write. The file starts afresh, through a
// new file synced and a rename synced, with an import's first record,
// with the record that says the packet is done, and when it would grow
// past its limit.
void keepRecord(ImportState& state, const ImportRecord& record) {
  mb::Files& f = files(state);
  KeptRecord& kept = state.kept;
  std::string bytes = encodeRecord(record);
  if (!kept.appending || record.doneAt || kept.recordFileLength + bytes.size() > kRecordFileLimit) {
    if (state.records.isOpen()) state.records.close();
    f.replaceFile(kRecordName, bytes);
    kept.appending = true;
    kept.recordFileLength = bytes.size();
    return;
  }
  f.syncWith(kRecordName);
  if (!state.records.isOpen()) state.records = f.openFile(kRecordName, mb::OpenMode::kAppend);
  state.records.writeText(bytes);
  f.syncWith(kRecordName);
  kept.recordFileLength += bytes.size();
}

// Out of a stretch, at a change of area, the area left is no longer
// current: its write follows the record, and the start line read again
// selects the next.
void notePoint(ImportState& state, bool inStretch) {
  MessagePoint& p = state.kept.point;
  p.overflowLength = overflowLengthNow(state);
  p.position = state.kept.lineStart;
  p.resumable = state.resumable;
  if (!inStretch) p.resumable.current = CurrentArea();
  p.newMailLength = state.newMail.size();
  p.answers = state.kept.answers.size();
}

mb::FileSystem& fileSystem(ImportState& state) { return state.session.platform().fileSystem; }

int64_t lengthIfFound(ImportState& state, const char* name) {
  std::unique_ptr<mb::FileHandle> file = fileSystem(state).openIfFound(name);
  return file ? file->length() : 0;
}

// What IMPORTED.DAT holds for this packet: its last whole record when
// that is of this packet (the same length and digest); none for a missing
// or empty file or another packet's record.
struct RecordFound {
  std::optional<ImportRecord> record;
  bool damaged = false;  // not empty, and no whole record
};

// The record is read as bytes: its lines are longer than text lines.
RecordFound recordOfThisPacket(ImportState& state) {
  std::unique_ptr<mb::FileHandle> file = fileSystem(state).openIfFound(kRecordName);
  if (!file) return {};
  std::string bytes;
  std::string chunk(kDigestChunk, '\0');
  while (size_t got = file->read(chunk.data(), chunk.size())) bytes.append(chunk.data(), got);
  std::optional<ImportRecord> record = latestRecord(bytes);
  if (!record) return {std::nullopt, !bytes.empty()};
  if (record->packetLength != state.kept.packetLength ||
      digestTo(state, record->filedLength) != record->filedDigest) {
    return {};
  }
  state.kept.recordFileLength = bytes.size();
  return {record};
}

// Written again as the cut-off run would have: only the importer's own
// fields of an area that MESSAGE.DAT holds; a new area whole, also over
// what a power cut left of it (the file's new length, and no area there).
void redoAreaWrite(ImportState& state, const AreaWrite& write) {
  mb::AreaRecord record = write.record;
  if (write.number <= state.areas.count()) {
    mb::AreaRecord held = state.areas.read(write.number);
    if (held.areaId == write.record.areaId) {
      record = held;
      record.lastRead = write.record.lastRead;
      record.lastMessage = write.record.lastMessage;
      record.neverRead = write.record.neverRead;
    }
  }
  state.areas.write(record, write.number);
}

// Whether the store can have come from the record: it files no more
// than the packet holds, into no slot past the current area's maximum
// (unless the area held that slot itself), and names areas that
// MESSAGE.DAT has or one more.
bool fitsTheStore(ImportState& state, const ImportRecord& r) {
  int64_t count = state.areas.count();
  int recordCount = r.resumable.recordCount;
  const CurrentArea& current = r.resumable.current;
  bool slotFits = !areaIsCurrent(r.resumable) ||
                  (current.lastMessage >= 0 && (current.lastMessage <= current.maxMessages ||
                                                current.lastMessage == current.area.lastMessage));
  auto fits = [count](const AreaWrite& w) { return w.number >= 1 && w.number <= count + 1; };
  bool writeFits = (!r.areaWrite || fits(*r.areaWrite)) &&
                   std::all_of(r.heldWrites.begin(), r.heldWrites.end(), fits);
  return r.filedLength <= r.packetLength && slotFits && writeFits && recordCount >= 0 &&
         recordCount <= count + 1;
}

void restoreState(ImportState& state, const ImportRecord& r) {
  state.resumable = r.resumable;
  if (areaIsCurrent(state.resumable)) state.dirPrefix = state.resumable.current.area.dirPrefix();
  state.newMail = r.newMail;
  resumeStretch(state);
}

void resume(ImportState& state, const ImportRecord& r) {
  KeptRecord& kept = state.kept;
  kept.appending = true;
  for (const AreaWrite& held : r.heldWrites) redoAreaWrite(state, held);
  if (r.areaWrite) redoAreaWrite(state, *r.areaWrite);
  state.heldSince = r.filedLength;
  files(state).cutFile(kOverflowName, r.overflowLength);
  if (r.logLength) files(state).cutFile(kLogName, *r.logLength);
  kept.answers = r.answers;
  kept.replayNext = r.replayFrom;
  kept.replayEnd = r.answers.size();
  kept.logLength = r.logLength;
  kept.lineStart = r.filedLength;
  kept.lineEnds = r.lineEnds;
  state.packet.useLineEnds(r.lineEnds);
  state.packet.skipTo(r.filedLength);
  restoreState(state, r);
  // The state restored is the point's own, whatever area it names.
  notePoint(state, true);
  state.kept.point.overflowLength = r.overflowLength;
}

// Nothing is filed on a guess: the record may be all that stops a second
// filing of the whole packet.
Start refuseDamagedRecord(ImportState& state) {
  printLine(state.session.console(), "IMPORTED.DAT is damaged; nothing filed");
  state.session.platform().notes.tell(
      "IMPORTED.DAT is damaged; nothing filed (importer --again files the packet anyway)");
  return Start::kDamaged;
}

void printAlreadyImported(ImportState& state, const std::string& when) {
  // "MM-DD-YYYY HH:MM:SS"
  printLine(state.session.console(), std::string(kPacketName) + " was already imported on " +
                                         when.substr(0, 10) + " at " + when.substr(11));
}

}  // namespace

Start takeUpRecord(ImportState& state, bool again) {
  state.session.setStep(kStepTakeUpRecord);
  KeptRecord& kept = state.kept;
  kept.packetLength = state.packet.fileLength();
  kept.lineEnds = state.packet.decideLineEnds();
  kept.packet = fileSystem(state).openChosen(kPacketName, mb::OpenMode::kInput);
  tapPacket(state);
  kept.point.overflowLength = lengthIfFound(state, kOverflowName);
  if (again) return Start::kFresh;
  RecordFound found = recordOfThisPacket(state);
  if (found.damaged || (found.record && !fitsTheStore(state, *found.record))) {
    return refuseDamagedRecord(state);
  }
  std::optional<ImportRecord>& record = found.record;
  if (!record) return Start::kFresh;
  if (record->doneAt) {
    printAlreadyImported(state, *record->doneAt);
    return Start::kAlreadyImported;
  }
  resume(state, *record);
  return Start::kResumed;
}

void noteLineStart(ImportState& state) { state.kept.lineStart = state.packet.position(); }

void noteMessageStart(ImportState& state) { notePoint(state, true); }

bool keepRecordAtAreaChange(ImportState& state, const std::optional<AreaWrite>& write, bool atEnd) {
  state.session.setStep(kStepKeepRecord);
  notePoint(state, false);
  // Due: a fresh import's first record, before anything is filed; the
  // end; a created area, which MESSAGE.DAT is to hold before the next.
  bool due = atEnd || !state.kept.appending || (write && write->number > state.areas.count());
  if (!due && state.kept.point.position - state.heldSince < state.recordEvery) {
    if (write) state.heldWrites[write->number] = write->record;
    return false;
  }
  keepRecord(state, recordAtPoint(state, write));
  state.heldSince = state.kept.point.position;
  return true;
}

void writeHeldAreas(ImportState& state, const std::optional<AreaWrite>& write) {
  for (const auto& [number, area] : state.heldWrites) state.areas.write(area, number);
  state.heldWrites.clear();
  if (write) state.areas.write(write->record, write->number);
}

// The overflow copy is taken while it is still open.
void noteEndOfPacket(ImportState& state) {
  noteLineStart(state);
  state.kept.logLength = lengthIfFound(state, kLogName);
  notePoint(state, true);
}

void keepRecordDone(ImportState& state) {
  state.session.setStep(kStepKeepRecord);
  ImportRecord record = recordAtPoint(state, std::nullopt);
  record.doneAt = mb::dateText(state.session.clock()) + " " + mb::timeText(state.session.clock());
  record.replayFrom = record.answers.size();
  keepRecord(state, record);
}

void keepRecordAtCutOff(ImportState& state, const std::optional<AreaWrite>& write) {
  keepRecord(state, recordAtPoint(state, write));
}

Answer askEntry(ImportState& state, std::string_view prompt, bool directory) {
  mb::Console& console = state.session.console();
  KeptRecord& kept = state.kept;
  if (kept.replayNext < kept.replayEnd) {
    Answer answer = kept.answers[kept.replayNext++];
    console.writeCharacters(prompt);
    console.writeCharacters(answer.text);
    console.endLine();
    return answer;
  }
  Answer answer{console.askEntry(prompt)};
  if (directory) answer.newDirectory = !files(state).exists(mb::textAnswer(answer.text));
  kept.answers.push_back(answer);
  state.session.setStep(kStepKeepRecord);
  keepRecord(state, recordAtPoint(state, std::nullopt));
  return answer;
}

}  // namespace importer
