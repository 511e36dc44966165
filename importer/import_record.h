// IMPORTED.DAT, the importer's record of how far it has filed the packet:
// enough to tell the packet again, to go on where a run was cut off with
// the state it had there, and to redo the area write that followed the
// record. A text file of CR LF lines; records are appended to it, and
// the last whole one counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/area_directory.h"
#include "importer/resumable_state.h"

namespace importer {

constexpr const char* kRecordName = "IMPORTED.DAT";

// An answer typed at one of the importer's questions. A directory answer
// notes whether the directory was missing just before it, so that when it
// is given again the directory that this import made is taken as its own.
struct Answer {
  std::string text;
  bool newDirectory = false;
  bool operator==(const Answer&) const = default;
};

// An area record to write as area number.
struct AreaWrite {
  int number = 0;
  mb::AreaRecord record;
  bool operator==(const AreaWrite&) const = default;
};

struct ImportRecord {
  // The packet: its length, the part filed (the run goes on at this byte,
  // the start of a message line) and the digest of that part.
  int64_t packetLength = 0;
  int64_t filedLength = 0;
  uint64_t filedDigest = 0;
  // How its lines end, as decided over the whole packet when its import
  // began.
  mb::LineEnds lineEnds = mb::LineEnds::kCarriageReturn;
  // "MM-DD-YYYY HH:MM:SS" once the whole packet is filed and logged.
  std::optional<std::string> doneAt;

  // The importer's state at the resume point, the new-mail list as far
  // as there, and OVERFLOW.TXT there.
  ResumableState resumable;
  std::string newMail;
  int64_t overflowLength = 0;
  // MESSAGE.LOG before the run's line, once the packet has been read.
  std::optional<int64_t> logLength;

  // The area write that follows this record; done again on resuming.
  std::optional<AreaWrite> areaWrite;
  // The writes of areas left since MESSAGE.DAT was last written, which
  // follow this record too (a record need not follow every change of
  // area, see area_selection.h); by area number, done before areaWrite.
  std::vector<AreaWrite> heldWrites;
  // Every answer of this import; those from replayFrom on were given
  // after the resume point and are given again instead of asked.
  std::vector<Answer> answers;
  size_t replayFrom = 0;

  bool operator==(const ImportRecord&) const = default;
};

std::string encodeRecord(const ImportRecord& record);
// nullopt for anything but a whole record as encodeRecord writes it.
std::optional<ImportRecord> decodeRecord(std::string_view bytes);
// The last whole record of bytes that records were appended to, passing
// over a record cut short by a failing disk or a killed run; nullopt when
// there is none.
std::optional<ImportRecord> latestRecord(std::string_view bytes);

}  // namespace importer
