// The host's clock as the emulated PC's timer sees it: BIOS ticks since local midnight.
#pragma once

#include <cstdint>

namespace brelix::platform {

struct HostClockReading {
  std::uint32_t ticks_since_midnight = 0;  // 1193182 / 65536 ticks a second, local time of day
  int ms_to_next_tick = 1;                 // how long a host may sleep before the next tick
};

HostClockReading ReadHostClock();

// The same from a count of seconds since local midnight (0 <= seconds < 86400, or a little
// more on a day with a leap second).
HostClockReading ClockAt(double seconds_since_midnight);

}  // namespace brelix::platform
