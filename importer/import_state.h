// The importer's working state for one run: its step numbers, its open
// files, and the fields that every step shares.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "base/area_directory.h"
#include "base/message_file.h"
#include "base/session.h"
#include "importer/record_keeping.h"
#include "importer/resumable_state.h"

namespace importer {

constexpr const char* kPacketName = "MSGINPUT.DAT";
constexpr const char* kOverflowName = "OVERFLOW.TXT";
constexpr const char* kLogName = "MESSAGE.LOG";

// Step numbers, shown by the fatal and the final report. Stable: the
// handler tells kStepOpenPacket, kStepCreateMessage and
// kStepCreateDirectory apart.
constexpr int kStepStartUp = 10;
constexpr int kStepOpenAreas = 20;
constexpr int kStepOpenPacket = 30;
constexpr int kStepReadLine = 40;
constexpr int kStepReadHeader = 50;
constexpr int kStepSelectArea = 60;
constexpr int kStepLeaveArea = 70;
constexpr int kStepCloseOutput = 80;
constexpr int kStepCreateMessage = 90;
constexpr int kStepWriteOutput = 100;
constexpr int kStepOpenOverflow = 120;
constexpr int kStepListAreas = 130;
constexpr int kStepCreateDirectory = 140;
constexpr int kStepAreaAnswers = 150;
constexpr int kStepEndRun = 160;
constexpr int kStepWriteLog = 170;
constexpr int kStepTakeUpRecord = 180;
constexpr int kStepKeepRecord = 190;

// The four raw lines of a message's header block and what is cut from
// them.
struct HeaderBlock {
  std::array<std::string, 4> lines;
  mb::MessageHeader header;
  std::string tag;
};

struct ImportState {
  explicit ImportState(mb::Session& session);

  mb::Session& session;
  mb::AreaDirectory areas;

  std::string myName;
  std::string myAlias;

  ResumableState resumable;
  std::string dirPrefix;  // of the current area's working record

  std::string newMail;  // it only grows: a point notes its length

  HeaderBlock block;
  std::string shownLine;  // the room of the line shown for each message

  KeptRecord kept;
  // Areas left since MESSAGE.DAT was last written, by number: written
  // after the next record that holds them (area_selection.h).
  std::map<int, mb::AreaRecord> heldWrites;
  // The packet's position at the last record that they followed, and how
  // far past it the next record at a change of area is kept.
  int64_t heldSince = 0;
  int64_t recordEvery = 0;

  // The files open for the run; after kept, which the packet's tap writes
  // to until it is closed.
  mb::File packet;
  mb::File output;   // messageOutput, whether or not it takes lines
  mb::File records;  // IMPORTED.DAT, while records are appended
};

// A text on a line of its own.
void printLine(mb::Console& console, std::string_view text);
// A field of MESSAGE.DAT or a packet's tag as a line, in its own
// character set (base/field_text.h).
void printFieldLine(mb::Console& console, std::string_view field);

}  // namespace importer
