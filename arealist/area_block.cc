#include "arealist/area_block.h"

#include <string>

#include "base/field_text.h"

namespace arealist {

namespace {

void printTitleLine(mb::Console& console, int area, const mb::AreaRecord& record) {
  console.printText("Area #");
  console.printNumber(area);
  console.printText("   ");
  mb::printField(console, record.description, mb::kDescriptionWidth);
  console.endLine();
}

// A path of more than 21 columns does not fit after the tag and moves
// to the next row by the piece rule.
void printIdentificationLine(mb::Console& console, const mb::AreaRecord& record) {
  // Derived first, so that a field without the marker prints nothing of
  // this line.
  std::string path = record.displayDir();
  console.printText("Area Identification = ");
  mb::printField(console, record.areaId, mb::kAreaIdWidth);
  console.printText("     Message Directory = ");
  mb::printField(console, path);
  console.endLine();
}

void printCounterLines(mb::Console& console, const mb::AreaRecord& record) {
  console.printText("This area can hold up to");
  console.printNumber(record.maxMessages);
  console.printText(" messages");
  console.endLine();
  console.printText("The most current message is #");
  console.printNumber(record.lastMessage);
  console.printText(". The last one you read was #");
  console.printNumber(record.lastRead);
  console.endLine();
}

void printStampLine(mb::Console& console, const mb::AreaRecord& record) {
  console.printText("This area was initialized ");
  mb::printField(console, record.initialized);
  console.endLine();
}

}  // namespace

void printAreaBlock(ListState& state) {
  mb::Console& console = state.session.console();
  state.session.setStep(kStepBlock);
  console.endLine();
  console.endLine();
  printTitleLine(console, state.area, state.record);
  printIdentificationLine(console, state.record);
  printCounterLines(console, state.record);
  printStampLine(console, state.record);
}

}  // namespace arealist
