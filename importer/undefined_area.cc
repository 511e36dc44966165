/*
 * Settles an unknown tag by going between two screens. The question leads to a skip, to
 * createArea, or to the list of areas, where a number makes that area current. Typing 0 at the
 * list returns to the question, so the loop ends only once one of the three is done. Both screens
 * print currentAreaId, which must therefore hold a value before the call.
 */
#include "importer/undefined_area.h"

#include <array>
#include <optional>
#include <string_view>

#include "base/numbers.h"
#include "importer/current_area.h"
#include "importer/new_area.h"
#include "importer/question.h"
#include "importer/scan_states.h"

namespace importer {

namespace {

constexpr std::array<std::string_view, 3> kActions = {
    " 1  Put Messages with this Id into an Existing Area",
    " 2  Create a New area for this area",
    " 3  Skip to Next Area (Messages Lost)",
};

mb::Number askWhatToDo(ImportState& state) {
  mb::Console& console = state.session.console();
  openQuestion(console, " ERROR: Undefined Area");
  console.printText("Undefined Area ID = ");
  printFieldLine(console, *state.resumable.currentAreaId);
  console.endLine();
  printLine(console, " Possible actions are:");
  console.endLine();
  return askAction(state, kActions);
}

void listAreas(ImportState& state) {
  mb::Console& console = state.session.console();
  console.clearScreen();
  console.endLine();
  console.printText("Undefined area = ");
  printFieldLine(console, *state.resumable.currentAreaId);
  printLine(console, "Select an Area from the List Below or Type 0 to Exit");
  console.endLine();
  state.session.setStep(kStepListAreas);
  for (int n = 1; n <= state.resumable.recordCount; ++n) {
    console.printNumber(n);
    console.printText("   ");
    printFieldLine(console, state.areas.read(n).areaId);
  }
}

// The chosen area keeps its own areaId; false when the user typed 0.
bool chooseExistingArea(ImportState& state) {
  listAreas(state);
  for (;;) {
    state.session.console().endLine();
    mb::Number answer = askNumber(state, "Enter Area Number >");
    if (answer == 0) return false;
    // Asks again, without drawing the list anew, for a number beyond recordCount or a fraction
    // such as 0.6. The answer 0 has already been taken as the way out.
    if (std::optional<int> n = mb::countWithin(answer, 1, state.resumable.recordCount)) {
      makeAreaCurrent(state, *n, areaRecordOf(state, *n));
      return true;
    }
  }
}

}  // namespace

void resolveUndefinedTag(ImportState& state) {
  for (;;) {
    mb::Number answer = askWhatToDo(state);
    if (answer == 3) return skipStretch(state);
    if (answer == 2) return createArea(state);
    // Reached for any answer but 3 and 2, so this relies on askAction to let nothing else than 1
    // through.
    if (chooseExistingArea(state)) return;
  }
}

}  // namespace importer
