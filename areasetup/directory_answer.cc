/*
 * Judges a typed directory, making the tests that need no file first and comparing with the other
 * listed areas last.
 */
#include "areasetup/directory_answer.h"

namespace areasetup {

std::optional<std::string_view> directoryRefusal(SetupState& state, std::string_view answer) {
  if (answer.empty()) return kDirectoryRequired;
  if (!mb::fitsDirectoryField(answer)) return kDirectoryTooLong;
  // The comparison reads records, so a failure there is reported at this step.
  state.session.setStep(kStepQuestions);
  if (state.areas.namesDirectory(answer, state.listedCount, state.chosenArea)) {
    return kDirectoryUsed;
  }
  return std::nullopt;
}

}  // namespace areasetup
