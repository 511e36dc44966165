// The area menu, the command prompt with its commands, the help screen
// and the credits.
#pragma once

#include <string_view>

#include "base/numbers.h"
#include "reader/reader_state.h"

namespace reader {

// Stores the reading position of the area being left, lists the areas
// and asks until the answer is 0 (end) or a listed area number.
int chooseArea(ReaderState& state);

// Carries out commands in the entered area until it is left; returns
// the area chosen next, or 0 to end the program.
int commandPrompt(ReaderState& state);

void showHelp(ReaderState& state);
// The two timed credit lines; the program ends after them.
void showCredits(ReaderState& state);

struct Command {
  enum Kind { kExit, kArea, kSave, kPrint, kNext, kJump, kHelp, kList, kFind, kNone };
  Kind kind = kNone;
  int message = 0;  // for kJump
  bool operator==(const Command&) const = default;
};

// The first row of the command table that the answer matches; a number
// counts when it lies in 1 to maxMessages.
Command commandOf(std::string_view answer, int maxMessages);

}  // namespace reader
