/*
 * Puts the overflow choice to the user, ends the question for this stay in the area, then lets the
 * import go on or hands the rest of the stretch to skipStretch or copyStretch.
 */
#include "importer/overflow.h"

#include <array>
#include <string_view>

#include "importer/question.h"
#include "importer/scan_states.h"

namespace importer {

namespace {

constexpr std::array<std::string_view, 3> kActions = {
    " 1  Overwrite Unread Messages with Newer Ones",
    " 2  Copy New Messages to OVERFLOW.TXT",
    " 3  Skip to Next Area (New Messages Lost)",
};

}  // namespace

bool askOverflow(ImportState& state) {
  mb::Console& console = state.session.console();
  openQuestion(console, " ERROR: Message Overflow");
  console.printText(" AREA: ");
  printFieldLine(console, state.resumable.current.area.description);
  console.endLine();
  printLine(console, " The next message will overwrite an unread message");
  printLine(console, " Possible actions are:");
  console.endLine();
  console.endLine();
  mb::Number answer = askAction(state, kActions);
  console.clearScreen();
  state.resumable.current.stopRule = StopRule::never();
  state.resumable.current.area.neverRead = 0;
  // The answer is not rounded, so only exactly 1 overwrites and only exactly 3 skips; 1.5 or 2.7
  // falls through to copying.
  if (answer == 1) return true;
  if (answer == 3) {
    skipStretch(state);
  } else {
    copyStretch(state);
  }
  return false;
}

}  // namespace importer
