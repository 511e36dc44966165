#include "areasetup/areasetup.h"

#include "areasetup/area_list.h"
#include "areasetup/area_questions.h"
#include "areasetup/setup_state.h"
#include "base/area_directory.h"
#include "base/session.h"

namespace areasetup {

namespace {

// The answers, then the record whole; a new area gets its counters and
// its creation stamp.
void defineArea(SetupState& state) {
  state.session.setStep(kStepQuestions);
  askQuestions(state);
  if (state.newArea) state.record.setNewAreaValues(mb::creationStamp(state.session.clock()));
  state.session.setStep(kStepWrite);
  state.areas.write(state.record, state.chosenArea);
}

int setUpAreas(SetupState& state) {
  state.session.setStep(kStepOpen);
  state.areas.open();
  if (state.areas.length() == 0) {
    showNewDirectory(state);
    defineArea(state);
  }
  for (;;) {
    showAreaList(state);
    if (!chooseArea(state)) return mb::kExitNormal;
    defineArea(state);
  }
}

}  // namespace

// No handler of its own: a failure ends the run with the final report.
int run(mb::Platform& platform) {
  mb::Session session(platform);
  SetupState state(session);
  return session.run([&] { return setUpAreas(state); });
}

}  // namespace areasetup
