/*
 * Lists the areas of the directory one block at a time, with a pause after every third. run ties a
 * session to a fresh ListState; listAreas opens the directory, then reads, prints and counts until
 * the file length is covered. Each phase sets its step first, so that a failure passed to report
 * carries the place where it arose.
 */
#include "arealist/arealist.h"

#include "arealist/area_block.h"
#include "arealist/list_state.h"
#include "arealist/report.h"
#include "base/session.h"
#include "base/text.h"

namespace arealist {

namespace {

void printHeading(mb::Console& console) {
  console.clearScreen();
  console.endLine();
  console.printText(mb::blanks(30));
  console.printText("Available Message Areas");
  console.endLine();
}

// Three areas to a page; the answer to "More..." is not used.
void pauseAfterPage(ListState& state) {
  // Counts 1 and 2 return at once; the third area makes it 3 and pauses, even when no area
  // follows.
  if (++state.pageCount <= 2) return;
  state.session.setStep(kStepPause);
  state.session.console().endLine();
  state.session.console().askText("More...");
  state.pageCount = 0;
}

// A trailing partial record is listed as one more area.
bool moreAreas(ListState& state) {
  // The product is formed in 64 bits, the type of the file length. After area 2 of a file of two
  // and a half records it is still below the length, so area 3 is read.
  return static_cast<int64_t>(state.area) * static_cast<int64_t>(mb::kRecordLength) <
         state.areas.length();
}

int listAreas(ListState& state) {
  state.session.setStep(kStepOpen);
  state.areas.open();
  // The loop below reads area 1 before it tests anything, so an empty directory has to leave here.
  if (state.areas.length() == 0) {
    reportNoAreas(state);
    return mb::kExitReport;
  }
  printHeading(state.session.console());
  do {
    ++state.area;
    state.session.setStep(kStepRead);
    state.record = state.areas.read(state.area);
    printAreaBlock(state);
    pauseAfterPage(state);
  } while (moreAreas(state));
  return mb::kExitNormal;
}

}  // namespace

int run(mb::Platform& platform) {
  mb::Session session(platform);
  ListState state(session);
  return session.run(
      [&] { return listAreas(state); },
      [&](const mb::Failure& failure, int step) { return report(state, failure, step); });
}

}  // namespace arealist
