// The two traces of a normal run: its line in MESSAGE.LOG and the list of
// where the messages addressed to the user were stored.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "importer/import_state.h"

namespace importer {

// The run line without its line end: date, two blanks, time, then every
// count above 0 in number form at column 8 * n + 20 for area n, also
// beyond column 256, and one blank.
std::string runLine(std::string_view date, std::string_view time,
                    const std::map<int, int>& areaCounts);

// Appends the run line to MESSAGE.LOG, after the title line when the file
// is new or empty.
void writeLogLine(ImportState& state);

// On the cleared screen: the title on row 3, the newMail list below it,
// and the bell; nothing when the list is empty.
void showNewMail(ImportState& state);

}  // namespace importer
