// The moves of the packet scan between its Filing states
// (filing_machine.h), and the one output (messageOutput) that takes the
// lines.
//
// The output that took the lines last may stay open while they go
// nowhere (after a skip, or a message whose origin line never came): it
// is closed only when the next output opens or the run ends.
#pragma once

#include <string>
#include <string_view>

#include "importer/filing_machine.h"

namespace importer {

struct ImportState;

// At start-up: the console becomes messageOutput and shows the preamble.
void showPreamble(ImportState& state);
// At selectArea: the stretch of a new tag files its messages unless the
// tag is skipped or the overflow question says otherwise.
void beginStretch(ImportState& state);
// The rest of the stretch is dropped.
void skipStretch(ImportState& state);
// OVERFLOW.TXT becomes messageOutput (appended to) for the rest of the
// stretch.
void copyStretch(ImportState& state);
// A cut-off import taken up: the console output closed, and OVERFLOW.TXT
// messageOutput again while the stretch taken up copies.
void resumeStretch(ImportState& state);
// The message file of this name is created as messageOutput.
void openMessageFile(ImportState& state, const std::string& name);
// At the origin line of the message being filed.
void closeMessageFile(ImportState& state);
// At the end of the run: whatever output is still open.
void closeMessageOutput(ImportState& state);

// Where the packet lines go now.
Filing filingOf(const ImportState& state);
// Whether the area's messages are filed in this stretch.
bool filesMessages(const ImportState& state);
// Whether the packet lines reach messageOutput.
bool takesLines(const ImportState& state);
// One packet line, as read, and CR LF to messageOutput.
void writeOutputLine(ImportState& state, std::string_view line);

}  // namespace importer
