/*
 * Builds a run's state, with the area directory working on the session's own files, and ends each
 * text printed with a line end.
 */
#include "importer/import_state.h"

#include "base/field_text.h"

namespace importer {

ImportState::ImportState(mb::Session& s) : session(s), areas(s.files()) {}

void printLine(mb::Console& console, std::string_view text) {
  console.printText(text);
  console.endLine();
}

void printFieldLine(mb::Console& console, std::string_view field) {
  mb::printField(console, field);
  console.endLine();
}

}  // namespace importer
