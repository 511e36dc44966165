/*
 * Asks the four questions about the chosen area and puts the accepted answers into the working
 * record. An empty text answer leaves its field alone, while the directory and the maximum loop
 * until an answer is accepted or the old value may stand. Nothing here writes to the file; the
 * caller stores the record once the questions are done, so a run that ends between two questions
 * loses the answers given so far.
 */
#include "areasetup/area_questions.h"

#include <string>

#include "base/numbers.h"

namespace areasetup {

namespace {

constexpr mb::DirectoryRefusals kDirectoryRefusals{
    .missing = "Data Error - Directory Required",
    .unfit = "Data Error - Directory too long or contains @",
    .used = "Data Error - Directory Already Used",
};

// Measured against the other listed areas.
std::optional<std::string_view> directoryRefusal(SetupState& state, std::string_view answer) {
  state.session.setStep(kStepQuestions);
  return state.areas.refusalOf(answer, kDirectoryRefusals, state.listedCount, state.chosenArea);
}

std::string askText(SetupState& state, std::string_view prompt) {
  state.session.console().endLine();
  return state.session.console().askText(prompt);
}

void refuse(SetupState& state, std::string_view refusal) {
  state.session.console().printText(refusal);
  state.session.console().endLine();
}

void askTextField(SetupState& state, std::string_view prompt, std::string& field) {
  std::string answer = askText(state, prompt);
  if (!answer.empty()) field = answer;
}

void askDirectory(SetupState& state) {
  for (;;) {
    std::string answer = askText(state, "Directory for this Message Area >");
    // An edited area keeps its directory on Enter alone, without any test; for a new area the
    // empty answer goes on and is refused as missing.
    if (answer.empty() && !state.newArea) return;
    auto refusal = directoryRefusal(state, answer);
    if (!refusal) {
      state.record.setDirectory(answer);
      return;
    }
    refuse(state, *refusal);
  }
}

void askMaximum(SetupState& state) {
  for (;;) {
    state.session.console().endLine();
    mb::Number answer = state.session.console().askNumber("Maximum Number of Messages >");
    if (auto maximum = maximumFor(answer, state.record.maxMessages)) {
      state.record.maxMessages = *maximum;
      return;
    }
    refuse(state, kMaximumRefused);
  }
}

}  // namespace

std::optional<int16_t> maximumFor(mb::Number answer, int16_t current) {
  // Rounding comes before the range tests: 32767.4 is stored as 32767, but 32767.5 becomes 32768
  // and is refused.
  mb::Number whole = mb::nearestWhole(answer);
  if (whole > 32767) return std::nullopt;
  if (whole >= 1) return mb::toInt16(whole);
  if (current >= 1) return current;
  return std::nullopt;
}

void askQuestions(SetupState& state) {
  askTextField(state, "KESTRA Area Identification >", state.record.areaId);
  askDirectory(state);
  askTextField(state, "Message Area Description >", state.record.description);
  askMaximum(state);
}

}  // namespace areasetup
