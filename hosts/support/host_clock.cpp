// Reads the local time of day and turns it into the BIOS tick counter.
#include "hosts/support/host_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/timer.h"

namespace brelix::platform {

namespace {

// The BIOS counter turns over to 0 at Timer::kTicksPerDay: its day is a little shorter than the
// clock's, so the last ticks before midnight stay on the counter's last value.
constexpr double kLastTickOfTheDay = Timer::kTicksPerDay - 1;

// When the counter reaches `tick`; the turn of the day (Timer::kTicksPerDay) comes at midnight.
double SecondsAtTick(double tick) {
  return tick > kLastTickOfTheDay ? 86400.0 : tick / Timer::kTicksPerSecond;
}

int MsFromTo(double from_s, double to_s) {
  return std::max(1, static_cast<int>(std::ceil((to_s - from_s) * 1000.0)));
}

}  // namespace

HostClockReading ClockAt(double seconds_since_midnight) {
  const double ticks =
      std::min(std::floor(seconds_since_midnight * Timer::kTicksPerSecond), kLastTickOfTheDay);
  return {static_cast<std::uint32_t>(ticks),
          MsFromTo(seconds_since_midnight, SecondsAtTick(ticks + 1.0)), seconds_since_midnight};
}

int MsToSleep(const HostClockReading& clock, std::uint32_t seen_ticks, std::uint32_t wake_tick) {
  const bool day_turned = clock.ticks_since_midnight < seen_ticks;
  if (day_turned || wake_tick <= clock.ticks_since_midnight + 1) return clock.ms_to_next_tick;
  return MsFromTo(clock.seconds_since_midnight,
                  SecondsAtTick(std::min<double>(wake_tick, Timer::kTicksPerDay)));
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
