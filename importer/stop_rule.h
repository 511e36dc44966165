// When the overflow question comes in the current area.
#pragma once

#include "base/area_directory.h"

namespace importer {

class StopRule {
 public:
  // As the area is selected: after the message in slot maxMessages is
  // completed while the area was never read, else after the one in slot
  // lastRead. A stop slot of 0, as lastRead 0 gives, asks before the
  // first message.
  static StopRule of(const mb::AreaRecord& record);
  // Answered: not asked again while the area stays current.
  static StopRule never() { return StopRule(Kind::kNever, 0); }

  bool asksBeforeNextMessage() const { return kind_ == Kind::kNow; }
  // As a number, the way the import record keeps it: the slot after
  // which to ask, 0 to ask now, -1 never.
  int stopSlot() const;
  static StopRule ofStopSlot(int stopSlot);
  // The message in this slot was completed.
  void completed(int slot);

  bool operator==(const StopRule&) const = default;

 private:
  enum class Kind { kNow, kAfterSlot, kNever };
  StopRule(Kind kind, int slot) : kind_(kind), slot_(slot) {}

  Kind kind_;
  int slot_;
};

}  // namespace importer
