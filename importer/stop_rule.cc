/*
 * Turns an area's counters or a stored number into the rule for asking, and advances it as slots
 * complete.
 */
#include "importer/stop_rule.h"

namespace importer {

StopRule StopRule::of(const mb::AreaRecord& record) {
  int slot = record.neverRead != 0 ? record.maxMessages : record.lastRead;
  return slot == 0 ? StopRule(Kind::kNow, 0) : StopRule(Kind::kAfterSlot, slot);
}

int StopRule::stopSlot() const {
  switch (kind_) {
    case Kind::kNow:
      return 0;
    case Kind::kAfterSlot:
      return slot_;
    case Kind::kNever:
      return -1;
  }
  return -1;
}

StopRule StopRule::ofStopSlot(int stopSlot) {
  if (stopSlot < 0) return never();
  return stopSlot == 0 ? StopRule(Kind::kNow, 0) : StopRule(Kind::kAfterSlot, stopSlot);
}

void StopRule::completed(int slot) {
  // Needs an exact match: with stop slot 2, completing 3 and 1 changes nothing, then 2 makes it
  // ask.
  if (kind_ == Kind::kAfterSlot && slot == slot_) kind_ = Kind::kNow;
}

}  // namespace importer
