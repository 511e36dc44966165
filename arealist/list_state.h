// The working state of the area lister: the open area directory, the
// record being printed, its number and the areas shown since the last
// pause.
#pragma once

#include "base/area_directory.h"
#include "base/session.h"

namespace arealist {

// Steps named after "LINE =" and in the final report.
constexpr int kStepOpen = 10;
constexpr int kStepRead = 20;
constexpr int kStepBlock = 30;
constexpr int kStepPause = 40;
constexpr int kStepReport = 50;

struct ListState {
  explicit ListState(mb::Session& s) : session(s), areas(s.files()) {}

  mb::Session& session;
  mb::AreaDirectory areas;
  mb::AreaRecord record;
  int area = 0;
  int pageCount = 0;
};

}  // namespace arealist
