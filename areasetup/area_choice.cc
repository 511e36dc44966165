/*
 * Asks for an area number until it is in range and records the choice in the setup state. It
 * relies on listedCount being set beforehand.
 */
#include "areasetup/area_choice.h"

#include "base/numbers.h"

namespace areasetup {

namespace {

// An answer out of range is asked again without a word.
int askAreaNumber(SetupState& state) {
  mb::Console& console = state.session.console();
  for (;;) {
    console.endLine();
    mb::Number answer = mb::nearestWhole(console.askNumber("Area Number >"));
    // The range is tested before the cast, so a number too large for int is never converted.
    if (answer >= 0 && answer <= static_cast<mb::Number>(state.listedCount + 1)) {
      return static_cast<int>(answer);
    }
  }
}

}  // namespace

bool chooseArea(SetupState& state) {
  int area = askAreaNumber(state);
  if (area == 0) return false;
  state.chosenArea = area;
  // With 3 areas listed, the answer 4 means a new one.
  state.newArea = area == state.listedCount + 1;
  if (!state.newArea) {
    state.session.setStep(kStepChoose);
    state.record = state.areas.read(static_cast<mb::Number>(area));
  }
  return true;
}

}  // namespace areasetup
