// The host's clock as the emulated PC's timer sees it: BIOS ticks since local midnight.
#pragma once

#include <cstdint>

namespace brelix::platform {

struct HostClockReading {
  std::uint32_t ticks_since_midnight = 0;  // 1193182 / 65536 ticks a second, local time of day
  int ms_to_next_tick = 1;                 // how long a host may sleep before the next tick
  double seconds_since_midnight = 0.0;     // the time read
};

HostClockReading ReadHostClock();

// The same from a count of seconds since local midnight (0 <= seconds < 86400, or a little
// more on a day with a leap second).
HostClockReading ClockAt(double seconds_since_midnight);

// How long an idle step that has just read `clock` may sleep: until the counter reaches
// `wake_tick` (Pc::WakeTick, at most Timer::kTicksPerDay), and at least until the next tick, as
// a plain idle step sleeps. `seen_ticks` is the counter the waiting loop read; a clock below it
// has turned the day since, and the next tick is the one to wake at.
int MsToSleep(const HostClockReading& clock, std::uint32_t seen_ticks, std::uint32_t wake_tick);

}  // namespace brelix::platform
