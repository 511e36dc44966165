#include "importer/import_driver.h"

#include "base/env_value.h"
#include "importer/area_selection.h"
#include "importer/error_exit.h"
#include "importer/filing.h"
#include "importer/header_block.h"
#include "importer/import_log.h"
#include "importer/kept_record.h"
#include "importer/scan_states.h"

namespace importer {

namespace {

const std::string kNobody(1, '\xFF');

// False when MESSAGE.DAT is missing or empty.
bool startUp(ImportState& state) {
  state.session.setStep(kStepStartUp);
  state.session.console().clearScreen();
  UserNames names = userNamesOf(mb::envValue(state.session.platform().environment, "MYNAME"));
  state.myName = names.myName;
  state.myAlias = names.myAlias;
  showPreamble(state);
  state.session.setStep(kStepOpenAreas);
  state.areas.open();
  if (state.areas.length() == 0) return false;
  state.resumable.recordCount = static_cast<int>(state.areas.count());
  state.session.setStep(kStepOpenPacket);
  state.packet = state.session.files().openChosenFile(kPacketName, mb::OpenMode::kInput);
  return true;
}

void startMessage(ImportState& state, std::string_view line) {
  readHeaderBlock(state, line);
  if (state.resumable.currentAreaId != state.block.tag) {
    leaveArea(state);
    selectArea(state, state.block.tag);
  }
  noteMessageStart(state);
  beginMessage(state);
  if (filingOf(state) == Filing::kInMessage) {
    state.session.setStep(kStepWriteOutput);
    mb::writeMessageHeader(state.output, state.block.header);
  }
  if (filingOf(state) == Filing::kCopying) {
    for (const std::string& raw : state.block.lines) writeOutputLine(state, raw);
  }
}

// Any line that starts no message; outside a message it is dropped.
void passLine(ImportState& state, std::string_view line) {
  if (takesLines(state)) writeOutputLine(state, line);
  if (isOriginLine(line)) completeMessage(state);
}

std::string_view readPacketLine(ImportState& state) {
  state.session.setStep(kStepReadLine);
  noteLineStart(state);
  return state.packet.nextLine();
}

bool packetHasData(ImportState& state) {
  state.session.setStep(kStepReadLine);
  return !state.packet.atEnd();
}

void scanLine(ImportState& state) {
  std::string_view line = readPacketLine(state);
  if (isStartLine(line)) {
    startMessage(state, line);
  } else {
    passLine(state, line);
  }
}

// The first line is read without a test: an empty packet is input past
// end. A cut-off import goes on after lines already read.
void scanPacket(ImportState& state, Start start) {
  if (start == Start::kFresh) scanLine(state);
  while (packetHasData(state)) scanLine(state);
}

// A message whose origin line never came, or the overflow copy, is
// closed first: a disk that cannot take its last lines is reported like
// any other failure of the output, not lost in the closing of the end.
void endRun(ImportState& state) {
  noteEndOfPacket(state);
  closeMessageOutput(state);
  leaveArea(state, true);
  state.session.setStep(kStepEndRun);
  state.session.console().clearScreen();
  state.packet.close();
  writeLogLine(state);
  keepRecordDone(state);
  showNewMail(state);
}

}  // namespace

UserNames userNamesOf(std::string_view myname) {
  if (myname.empty()) return {kNobody, kNobody};
  size_t slash = myname.find('/');
  if (slash == std::string_view::npos) return {std::string(myname), kNobody};
  return {std::string(myname.substr(0, slash)), std::string(myname.substr(slash + 1))};
}

int importPacket(ImportState& state, bool again) {
  if (!startUp(state)) return reportNoAreas(state);
  Start start = takeUpRecord(state, again);
  if (start == Start::kAlreadyImported) return mb::kExitNormal;
  if (start == Start::kDamaged) return kExitDamagedRecord;
  scanPacket(state, start);
  endRun(state);
  return mb::kExitNormal;
}

}  // namespace importer
