#include "importer/question.h"

#include "importer/import_state.h"

namespace importer {

namespace {
constexpr int kActionColumn = 20;
}

void openQuestion(mb::Console& console, std::string_view title) {
  console.bell();
  console.clearScreen();
  console.endLine();
  console.endLine();
  printLine(console, title);
}

mb::Number askAction(mb::Console& console, const std::array<std::string_view, 3>& actions) {
  for (std::string_view action : actions) {
    console.tabTo(kActionColumn);
    printLine(console, action);
  }
  mb::Number answer;
  do {
    console.endLine();
    answer = console.askNumber("Enter your selection number > ");
  } while (answer < 1 || answer > 3);
  return answer;
}

}  // namespace importer
