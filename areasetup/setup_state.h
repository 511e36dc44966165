// The working state of the area setup program: the open area directory,
// the working record, and what the latest list and choice left behind.
#pragma once

#include "base/area_directory.h"
#include "base/session.h"

namespace areasetup {

// Steps named in the final report ("at pgm-ctr:").
constexpr int kStepOpen = 10;
constexpr int kStepList = 20;
constexpr int kStepChoose = 30;
constexpr int kStepQuestions = 40;
constexpr int kStepWrite = 50;

struct SetupState {
  explicit SetupState(mb::Session& s) : session(s), areas(s.files()) {}

  mb::Session& session;
  mb::AreaDirectory areas;
  // Every record read replaces it; the answers change it; the write
  // stores it whole.
  mb::AreaRecord record;
  // Areas shown in the latest list; 0 for a new directory.
  int listedCount = 0;
  int chosenArea = 0;
  bool newArea = false;
};

}  // namespace areasetup
