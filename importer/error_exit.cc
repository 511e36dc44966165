/*
 * Decides what is saved and shown when a run stops early. errorExit lets rescueArea save the areas
 * before it prints anything, so the counters do not depend on the report. printReport then picks
 * the text: an area directory without records outranks a missing packet, and both outrank the
 * reports of other failures.
 */
#include "importer/error_exit.h"

#include "base/fatal_report.h"
#include "base/next_steps.h"
#include "importer/area_selection.h"
#include "importer/kept_record.h"

namespace importer {

namespace {

constexpr const char* kNoAreas = "Unable to find MESSAGE.DAT";

void printReport(ImportState& state, const mb::Failure& failure, int step) {
  mb::Console& console = state.session.console();
  mb::Platform& platform = state.session.platform();
  if (state.areas.length() == 0) {
    printLine(console, kNoAreas);
    mb::tellNoMessageBase(platform);
    return;
  }
  if (failure.code == mb::code::kFileNotFound && step == kStepOpenPacket) {
    printLine(console, "Unable to find MSGINPUT.DAT");
    mb::tellMissingFile(platform, kPacketName);
    return;
  }
  mb::tellFailure(platform, failure);
  // The step counts as well as the code: a missing MAIL\GONE prints "Unable to Access Path
  // MAIL\GONE\" here, while the same code in another step gets the general report.
  if (failure.code == mb::code::kPathNotFound && step == kStepCreateMessage) {
    console.printText("Unable to Access Path ");
    printFieldLine(console, state.dirPrefix);
  } else {
    mb::printFatalReport(console, failure, step);
  }
}

}  // namespace

// Without its record the area is not written: the record on disk then
// still tells how to finish the import.
void rescueArea(ImportState& state) {
  // Areas left earlier may still wait in heldWrites, so there can be something to save with no
  // area current.
  if (!areaIsCurrent(state.resumable) && state.heldWrites.empty()) return;
  try {
    std::optional<AreaWrite> write;
    if (areaIsCurrent(state.resumable)) write = currentAreaWrite(state);
    keepRecordAtCutOff(state, write);
    writeHeldAreas(state, write);
  } catch (const mb::Failure&) {
    // The failure that ended the run is the one to report.
  }
}

int reportNoAreas(ImportState& state) {
  mb::tellNoMessageBase(state.session.platform());
  state.session.console().endLine();
  printLine(state.session.console(), kNoAreas);
  printLine(state.session.console(), "EXIT ");
  return mb::kExitReport;
}

mb::ReportEnd errorExit(ImportState& state, const mb::Failure& failure, int step) {
  rescueArea(state);
  state.session.console().endLine();
  // This return skips both the importer's report and "EXIT ".
  if (!state.areas.isOpen()) {
    mb::tellFailure(state.session.platform(), failure);
    return mb::ReportEnd::kDirectoryNotOpen;
  }
  printReport(state, failure, step);
  printLine(state.session.console(), "EXIT ");
  return mb::ReportEnd::kFinalReport;
}

}  // namespace importer
