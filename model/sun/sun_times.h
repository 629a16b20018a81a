// Sunrise and sunset in a UTC day at a place, and the texts of days and clock times: the Sun
// of solar_position.h with the usual horizon of almanacs (the centre 50 arc minutes below it,
// for the refraction and the Sun's radius).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/sun/solar_position.h"

namespace brelix::sun {

// The Sun's centre at sunrise and sunset, in degrees: 34' of refraction and 16' of radius.
inline constexpr double kSunriseAltitude_deg = -50.0 / 60.0;

// The first sunrise and the first sunset from `day_start_s` (a UTC midnight) to the next
// midnight; none where that day has none (the polar day and night, or a day at high latitude
// whose rising falls on the day before or after).
struct SunTimes {
  std::optional<std::int64_t> rise_s;
  std::optional<std::int64_t> set_s;
};
SunTimes SunTimesOn(std::int64_t day_start_s, GroundPoint place);

// YYYY-MM-DD for the years 1900 to 2100, as its UTC midnight; nothing for another text or a
// day the calendar lacks.
std::optional<std::int64_t> ReadUtcDate(std::string_view text);
// The UTC midnight that starts the day of `unix_time_s`.
std::int64_t UtcDayStart(std::int64_t unix_time_s);
// "2027-01-04".
std::string UtcDateText(std::int64_t unix_time_s);
// "07:43", rounded to the minute; "none" for no time.
std::string UtcClockText(const std::optional<std::int64_t>& unix_time_s);
// "+5:30", "-10", "+0": the hours of a UTC offset with their sign, the minutes where there are.
std::string UtcOffsetText(double hours);

}  // namespace brelix::sun
