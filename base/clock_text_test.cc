/*
 * Checks the date, time and tick texts against a clock that stands still. A StoppedClock hands out
 * the LocalTime it was built with, so an expected value depends on the literal alone.
 */
#include "base/clock_text.h"

#include <gtest/gtest.h>

namespace mb {
namespace {

class StoppedClock : public Clock {
 public:
  explicit StoppedClock(LocalTime time) : time_(time) {}
  LocalTime now() override { return time_; }
  double steadySeconds() override { return 0; }
  void sleepFor(double) override {}

 private:
  LocalTime time_;
};

// The LocalTime values run year, month, day, hour, minute, second, seconds since midnight. Year
// 987 shows the padding to four digits.
TEST(ClockText, GivesDateAndTimeWithLeadingZeros) {
  StoppedClock clock({987, 3, 7, 9, 5, 4, 0});
  EXPECT_EQ(dateText(clock), "03-07-0987");
  EXPECT_EQ(timeText(clock), "09:05:04");
}

TEST(ClockText, GivesTwoDigitFieldsWhole) {
  StoppedClock clock({2024, 12, 31, 23, 59, 58, 86398});
  EXPECT_EQ(dateText(clock), "12-31-2024");
  EXPECT_EQ(timeText(clock), "23:59:58");
}

struct SecondsCase {
  double secondsSinceMidnight;
  double ticks;
};

// Ticks are rounded down: 0.054 * 18.2 is 0.98, still tick 0, while 0.055 * 18.2 is 1.001, tick 1.
TEST(ClockSeconds, AdvancesInTicksOfOne18Point2thSecond) {
  const SecondsCase cases[] = {
      {0.0, 0}, {0.054, 0}, {0.055, 1}, {0.5, 9}, {1.0, 18}, {3600.0, 65520}, {86399.99, 1572479},
  };
  for (const SecondsCase& c : cases) {
    StoppedClock clock({2024, 1, 1, 0, 0, 0, c.secondsSinceMidnight});
    EXPECT_EQ(clockSeconds(clock), static_cast<Number>(c.ticks / 18.2))
        << "at " << c.secondsSinceMidnight;
  }
}

}  // namespace
}  // namespace mb
