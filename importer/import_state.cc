#include "importer/import_state.h"

namespace importer {

ImportState::ImportState(mb::Session& s) : session(s), areas(s.files()) {}

void printLine(mb::Console& console, std::string_view text) {
  console.printText(text);
  console.endLine();
}

}  // namespace importer
