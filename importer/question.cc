/*
 * Draws the question screen and turns typed entries into numbers or text; askNumber and askText
 * both go through askEntry, and askAction repeats askNumber until the selection fits.
 */
#include "importer/question.h"

#include "importer/import_state.h"
#include "importer/kept_record.h"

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

mb::Number askNumber(ImportState& state, std::string_view prompt) {
  return mb::textToNumber(askEntry(state, prompt).text);
}

std::string askText(ImportState& state, std::string_view prompt) {
  return mb::textAnswer(askEntry(state, prompt).text);
}

mb::Number askAction(ImportState& state, const std::array<std::string_view, 3>& actions) {
  mb::Console& console = state.session.console();
  for (std::string_view action : actions) {
    console.tabTo(kActionColumn);
    printLine(console, action);
  }
  mb::Number answer;
  do {
    console.endLine();
    answer = askNumber(state, "Enter your selection number > ");
  } while (answer < 1 || answer > 3);
  return answer;
}

}  // namespace importer
