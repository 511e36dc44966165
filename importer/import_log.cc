/*
 * Turns the results of a run into its log line and its closing screen. writeLogLine has runLine
 * build the text from the clock and the counts per area, then appends it; showNewMail prints the
 * list already gathered in the state.
 */
#include "importer/import_log.h"

#include <algorithm>

#include "base/clock_text.h"

namespace importer {

namespace {

constexpr size_t kAreaSlotWidth = 8;
constexpr size_t kSlotsStart = 20;

// Columns count from 1, so runLine pads to one less: area 1 gives 8 * 1 + 20 = 28, and the line is
// filled to 27 characters before its count goes in.
size_t countColumn(int area) { return kAreaSlotWidth * static_cast<size_t>(area) + kSlotsStart; }

}  // namespace

std::string runLine(std::string_view date, std::string_view time,
                    const std::map<int, int>& areaCounts) {
  std::string line = std::string(date) + "  " + std::string(time);
  for (const auto& [area, count] : areaCounts) {
    if (count <= 0) continue;
    // A count wider than its slot pushes the next one on.
    line.resize(std::max(line.size(), countColumn(area) - 1), ' ');
    line += mb::numberText(mb::Number(count)) + " ";
  }
  return line + " ";
}

void writeLogLine(ImportState& state) {
  mb::Clock& clock = state.session.clock();
  state.session.setStep(kStepWriteLog);
  mb::File log = state.session.files().openFile(kLogName, mb::OpenMode::kAppend);
  if (log.fileLength() == 0) {
    log.writeText("   DATE       TIME");
    log.writeLineEnd();
  }
  log.writeText(runLine(mb::dateText(clock), mb::timeText(clock), state.resumable.areaCounts));
  log.writeLineEnd();
  log.close();
}

void showNewMail(ImportState& state) {
  if (state.newMail.empty()) return;
  mb::Console& console = state.session.console();
  console.endLine();
  console.endLine();
  printLine(console, "You Have New Messages Waiting");
  console.endLine();
  printLine(console, state.newMail);
  console.endLine();
  console.endLine();
  console.bell();
}

}  // namespace importer
