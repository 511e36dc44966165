// The state that a resumed import needs: what the run holds at the start
// of a message, taken whole there as the point to go on from, carried
// whole by the import record (IMPORTED.DAT) and taken up whole again.
// What only grows (the new-mail list, the answers, OVERFLOW.TXT,
// MESSAGE.LOG) is held once; the point notes how long it was.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/area_directory.h"
#include "importer/filing_machine.h"
#include "importer/stop_rule.h"

namespace importer {

// The area of the current stretch, from one selectArea to the next. The
// defaults are those of no area current, as a record kept at a change of
// area holds them.
struct CurrentArea {
  int areaNumber = 0;
  mb::AreaRecord area;  // the working record, while the area is current
  int maxMessages = 0;
  int lastRead = 0;
  int lastMessage = 0;
  StopRule stopRule = StopRule::ofStopSlot(0);
  int filedCount = 0;
  FilingMachine filing{Filing::kBetweenMessages};

  bool operator==(const CurrentArea&) const = default;
};

struct ResumableState {
  int recordCount = 0;
  // The tag filed under. Empty before the first message, so that every
  // first tag, the empty one included, selects an area; at a change of
  // area, the one of the area left until the next is selected.
  std::optional<std::string> currentAreaId;
  CurrentArea current;
  std::map<int, int> areaCounts;  // by area number

  bool operator==(const ResumableState&) const = default;
};

// True while an area is current: areaNumber within 1 to recordCount.
bool areaIsCurrent(const ResumableState& resumable);

}  // namespace importer
