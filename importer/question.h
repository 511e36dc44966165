// The screens of the importer's two questions (an overflowing area, an
// undefined tag): bell, title, three numbered actions and the selection.
#pragma once

#include <array>
#include <string_view>

#include "base/console.h"

namespace importer {

struct ImportState;

// Sounds the bell, clears the screen and prints two empty lines and the
// title on a line of its own.
void openQuestion(mb::Console& console, std::string_view title);

// Prints the three actions at column 20, each on its own line, then asks
// for the selection after an empty line until the answer lies within 1
// to 3. The answer is returned as typed (1.5 is a valid answer).
mb::Number askAction(ImportState& state, const std::array<std::string_view, 3>& actions);

// The importer's prompts: every answer kept in the import record before
// it is acted on, and given again when a cut-off import is finished.
mb::Number askNumber(ImportState& state, std::string_view prompt);
std::string askText(ImportState& state, std::string_view prompt);

}  // namespace importer
