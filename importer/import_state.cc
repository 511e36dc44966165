#include "importer/import_state.h"

namespace importer {

ImportState::ImportState(mb::Session& s) : session(s), areas(s.files(), kAreaFile) {}

bool areaIsCurrent(const ImportState& state) {
  return state.areaNumber >= 1 && state.areaNumber <= state.recordCount;
}

void openMessageOutput(ImportState& state, const std::string& name, mb::OpenMode mode, Output kind,
                       int step) {
  closeMessageOutput(state);
  state.session.setStep(step);
  state.session.files().openFile(name, mode, kOutputFile);
  state.output = kind;
}

void closeMessageOutput(ImportState& state) {
  if (state.output == Output::kNone) return;
  state.session.setStep(kStepCloseOutput);
  state.output = Output::kNone;
  state.session.files().closeFile(kOutputFile);
}

void writeOutputLine(ImportState& state, std::string_view line) {
  state.session.setStep(kStepWriteOutput);
  state.session.files().writeLine(kOutputFile, line);
}

void printLine(mb::Console& console, std::string_view text) {
  console.printText(text);
  console.endLine();
}

}  // namespace importer
