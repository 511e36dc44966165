#include "areasetup/area_questions.h"

#include <string>

#include "base/numbers.h"

namespace areasetup {

namespace {

constexpr std::string_view kDirectoryRequired = "Data Error - Directory Required";
constexpr std::string_view kDirectoryTooLong = "Data Error - Directory too long or contains @";
constexpr std::string_view kDirectoryUsed = "Data Error - Directory Already Used";

// The refusal text for the answer, or nothing when it may be stored: it
// must be given, fit the field with its marker, and be named by no other
// listed area (each area's message files need a directory of their own).
std::optional<std::string_view> directoryRefusal(SetupState& state, std::string_view answer) {
  if (answer.empty()) return kDirectoryRequired;
  if (!mb::fitsDirectoryField(answer)) return kDirectoryTooLong;
  state.session.setStep(kStepQuestions);
  if (state.areas.namesDirectory(answer, state.listedCount, state.chosenArea)) {
    return kDirectoryUsed;
  }
  return std::nullopt;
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
