/*
 * Reads the system's realtime and monotonic clocks and sleeps through nanosleep. The calendar
 * fields and the seconds since midnight come from a single reading, so they agree with each other.
 */
#include "base/posix/posix_clock.h"

#include <ctime>

namespace mb {

LocalTime PosixClock::now() {
  timespec real{};
  clock_gettime(CLOCK_REALTIME, &real);
  tm local{};
  localtime_r(&real.tv_sec, &local);
  double sinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         static_cast<double>(real.tv_nsec) / 1e9;
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min,         local.tm_sec,     sinceMidnight};
}

double PosixClock::steadySeconds() {
  timespec steady{};
  clock_gettime(CLOCK_MONOTONIC, &steady);
  return static_cast<double>(steady.tv_sec) + static_cast<double>(steady.tv_nsec) / 1e9;
}

void PosixClock::sleepFor(double seconds) {
  if (seconds <= 0) return;
  auto whole = static_cast<time_t>(seconds);
  // The fraction becomes nanoseconds: 1.25 gives 1 s and 250000000 ns.
  timespec wait{whole, static_cast<long>((seconds - static_cast<double>(whole)) * 1e9)};
  nanosleep(&wait, nullptr);
}

}  // namespace mb
