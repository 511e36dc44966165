#include "areasetup/area_list.h"

#include "base/field_text.h"
#include "base/numbers.h"
#include "base/text.h"

namespace areasetup {

namespace {

void printAreaLine(mb::Console& console, int area, const mb::AreaRecord& record) {
  console.printNumber(area);
  console.printText("   ");
  mb::printField(console, record.description, mb::kDescriptionWidth);
  console.endLine();
}

// An answer out of range is asked again without a word.
int askAreaNumber(SetupState& state) {
  mb::Console& console = state.session.console();
  for (;;) {
    console.endLine();
    mb::Number answer = mb::nearestWhole(console.askNumber("Area Number >"));
    // With 3 areas listed, 0 to 4 end the loop and anything else repeats the question.
    if (std::optional<int> area = mb::countWithin(answer, 0, state.listedCount + 1)) return *area;
  }
}

}  // namespace

int listedAreas(int64_t fileLength) {
  const auto record = static_cast<int64_t>(mb::kRecordLength);
  // Rounds up, so that a partial record at the end counts: two records and one byte give 3, an
  // empty file gives 0.
  return static_cast<int>((fileLength + record - 1) / record);
}

void showNewDirectory(SetupState& state) {
  mb::Console& console = state.session.console();
  console.clearScreen();
  for (int row = 1; row <= 3; ++row) console.endLine();
  console.printText("MESSAGE.DAT NOT FOUND");
  console.endLine();
  console.printText("CREATING A NEW ONE");
  console.endLine();
  console.endLine();
  console.printText("ENTER DATA FOR AREA #1");
  console.endLine();
  console.endLine();
  // A fresh record keeps values of an earlier area out of the new one.
  state.record = mb::AreaRecord{};
  state.listedCount = 0;
  // These are the values that an answer of 1 would give with no area listed, since 1 equals 0 + 1.
  state.chosenArea = 1;
  state.newArea = true;
}

void showAreaList(SetupState& state) {
  mb::Console& console = state.session.console();
  state.session.setStep(kStepList);
  console.clearScreen();
  console.endLine();
  console.printText(mb::blanks(30));
  console.printText("Available Message Areas");
  console.endLine();
  console.endLine();
  console.endLine();
  state.listedCount = listedAreas(state.areas.length());
  for (int area = 1; area <= state.listedCount; ++area) {
    // The working record is reused for each line, so after the loop it holds the last area listed.
    state.record = state.areas.read(area);
    printAreaLine(console, area, state.record);
  }
}

bool chooseArea(SetupState& state) {
  int area = askAreaNumber(state);
  // An answer of 0 leaves before the state is touched.
  if (area == 0) return false;
  state.chosenArea = area;
  state.newArea = area == state.listedCount + 1;
  if (!state.newArea) {
    // Set ahead of the read, so that a failure there is placed at the choice and not at the
    // listing.
    state.session.setStep(kStepChoose);
    state.record = state.areas.read(area);
  }
  return true;
}

}  // namespace areasetup
