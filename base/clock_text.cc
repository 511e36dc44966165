#include "base/clock_text.h"

#include <cmath>
#include <cstdio>

namespace mb {

namespace {

// The rate of the clock that clockSeconds counts.
constexpr double kTicksPerSecond = 18.2;

// The three numbers with leading zeros to two, two and lastWidth digits,
// joined by the separator.
std::string joined(int first, int second, int third, char separator, int lastWidth) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%0*d", first, separator, second, separator,
                lastWidth, third);
  return buffer;
}

}  // namespace

std::string dateText(Clock& clock) {
  const LocalTime t = clock.now();
  return joined(t.month, t.day, t.year, '-', 4);
}

std::string timeText(Clock& clock) {
  const LocalTime t = clock.now();
  return joined(t.hour, t.minute, t.second, ':', 2);
}

Number clockSeconds(Clock& clock) {
  const double ticks = std::floor(clock.now().secondsSinceMidnight * kTicksPerSecond);
  return static_cast<Number>(ticks / kTicksPerSecond);
}

}  // namespace mb
