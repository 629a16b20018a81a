// Sunrise and sunset found where the Sun's altitude crosses the almanacs' horizon: the day sampled
// every ten minutes (the Sun's altitude turns at most once between two samples), each crossing
// then narrowed down to the second.
#include "model/sun/sun_times.h"

#include <cmath>
#include <cstdio>

namespace brelix::sun {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Must divide the day evenly: 144 steps end exactly on the next midnight.
constexpr std::int64_t kStep_s = 600;

// Zero counts as up, here and in both callers' tests; they must agree on this or a crossing could
// be missed.
double AboveHorizon_deg(std::int64_t t, GroundPoint place) {
  return SunAltitude_deg(SubsolarPoint(t), place) - kSunriseAltitude_deg;
}

// The second in (lo, hi] at which the altitude, below (rising) or above at `lo`, has crossed.
std::int64_t Crossing(std::int64_t lo, std::int64_t hi, GroundPoint place, bool rising) {
  // lo stays on the old side of the horizon and hi on the new one, so hi ends as the first second
  // past the crossing. A 600 s step takes at most ten halvings.
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    const bool above = AboveHorizon_deg(mid, place) >= 0;
    (above == rising ? hi : lo) = mid;
  }
  return hi;
}

std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last. For 1970-01-01 this gives y =
  // 1969, era 4, yoe 369, doy 306 and doe 135080, and the sum comes to 0.
  y -= m <= 2;
  // Division truncates towards zero; subtracting 399 first makes it round down for negative years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Returns -1 at any character that is not a digit, signs and blanks included. The caller must have
// checked that the text is long enough.
int Digits(std::string_view text, std::size_t at, std::size_t digits) {
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

// A time stays empty when the Sun does not cross the horizon in that direction during the day, as
// in polar summer or winter. If it crosses twice the same way, the first crossing is kept.
SunTimes SunTimesOn(std::int64_t day_start_s, GroundPoint place) {
  SunTimes times;
  double before = AboveHorizon_deg(day_start_s, place);
  for (std::int64_t t = day_start_s; t < day_start_s + kSecondsPerDay; t += kStep_s) {
    const std::int64_t next = t + kStep_s;
    const double after = AboveHorizon_deg(next, place);
    if (before < 0 && after >= 0 && !times.rise_s) times.rise_s = Crossing(t, next, place, true);
    if (before >= 0 && after < 0 && !times.set_s) times.set_s = Crossing(t, next, place, false);
    before = after;
  }
  // A crossing in the last step may fall on the next midnight itself: that is the next day's.
  for (std::optional<std::int64_t>* time : {&times.rise_s, &times.set_s}) {
    if (*time && **time >= day_start_s + kSecondsPerDay) time->reset();
  }
  return times;
}

std::optional<std::int64_t> ReadUtcDate(std::string_view text) {
  // The length test comes first because the indexing after it relies on ten characters.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // These ranges also turn away the -1 from Digits, and month must pass before it indexes kDays.
  if (year < 1900 || year > 2100 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  return DaysFromCivil(year, month, day) * kSecondsPerDay;
}

std::int64_t UtcDayStart(std::int64_t unix_time_s) {
  std::int64_t day = unix_time_s / kSecondsPerDay;
  // Division rounds towards zero, so moments before 1970 need a step back: -1 gives day 0, then
  // -1, and the result -86400.
  if (day * kSecondsPerDay > unix_time_s) --day;
  return day * kSecondsPerDay;
}

std::string UtcDateText(std::int64_t unix_time_s) {
  // Civil from days, the inverse of DaysFromCivil.
  const std::int64_t z = UtcDayStart(unix_time_s) / kSecondsPerDay + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing. The last term matters on the final day of an era: doe
  // = 146096 gives 145999 / 365 = 399, where 146000 would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
  // civil year.
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m),
                static_cast<int>(d));
  return text;
}

std::string UtcClockText(const std::optional<std::int64_t>& unix_time_s) {
  if (!unix_time_s) return "none";
  // Rounds to the nearest minute before the day start is taken, so 23:59:30 becomes 00:00 and not
  // 24:00.
  const std::int64_t rounded = *unix_time_s + 30;
  const std::int64_t minute_of_day = (rounded - UtcDayStart(rounded)) / 60;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minute_of_day / 60),
                static_cast<int>(minute_of_day % 60));
  return text;
}

std::string UtcOffsetText(double hours) {
  // The size is rounded apart from the sign, so -3.5 gives 210 minutes and "-3:30". An offset that
  // rounds to zero takes "+", and whole hours show no minutes.
  const long minutes = std::lround(std::fabs(hours) * 60);
  std::string text = hours < 0 && minutes != 0 ? "-" : "+";
  text += std::to_string(minutes / 60);
  if (minutes % 60 != 0) {
    char part[8];
    std::snprintf(part, sizeof part, ":%02ld", minutes % 60);
    text += part;
  }
  return text;
}

}  // namespace brelix::sun
