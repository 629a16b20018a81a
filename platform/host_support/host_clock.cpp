// Reads the local time of day and turns it into the BIOS tick counter.
#include "platform/host_support/host_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/pc/timer.h"

namespace brelix::platform {

namespace {

// The BIOS counter turns over to 0 at Timer::kTicksPerDay: its day is a little shorter than the
// clock's, so the last ticks before midnight stay on the counter's last value.
constexpr double kLastTickOfTheDay = Timer::kTicksPerDay - 1;

}  // namespace

HostClockReading ClockAt(double seconds_since_midnight) {
  const double ticks =
      std::min(std::floor(seconds_since_midnight * Timer::kTicksPerSecond), kLastTickOfTheDay);
  // On the last value, the next tick is the turn of the day.
  const double next_tick_s =
      ticks >= kLastTickOfTheDay ? 86400.0 : (ticks + 1.0) / Timer::kTicksPerSecond;
  int ms = static_cast<int>(std::ceil((next_tick_s - seconds_since_midnight) * 1000.0));
  if (ms < 1) ms = 1;
  return {static_cast<std::uint32_t>(ticks), ms};
}

HostClockReading ReadHostClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         static_cast<double>(now.tv_nsec) / 1e9;
  return ClockAt(seconds);
}

}  // namespace brelix::platform
