// Civil dates to day numbers and back by the proleptic Gregorian calendar's arithmetic (the
// days-from-civil algorithm), without the C library's time zone.
#include "commands/map/utc_time.h"

#include <algorithm>
#include <cstdio>

namespace brelix::map {
namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

// Counts years from March, so that a leap day falls at the end of its year. For 1970-01-01, y
// becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round towards zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Five months from March have 153 days, and the integer division spreads the 31s and 30s: March
  // starts at day 0, April at 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The number of `digits` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t digits) {
  // Callers don't test for -1 at once; it falls out of their later range checks.
  if (at + digits > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The seconds east of UTC that a zone names: Z, +HH:MM, +HHMM or +HH (or -), at most 23:59.
std::optional<std::int64_t> ZoneOffset_s(std::string_view zone) {
  if (zone == "Z" || zone == "z") return 0;
  if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
  const int hours = Digits(zone, 1, 2);
  int minutes = 0;
  if (zone.size() == 6 && zone[3] == ':') {
    minutes = Digits(zone, 4, 2);
  } else if (zone.size() == 5) {
    minutes = Digits(zone, 3, 2);
  } else if (zone.size() != 3) {
    return std::nullopt;
  }
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
  const std::int64_t offset_s = hours * 3600 + minutes * 60;
  // East is positive, and the reader subtracts it: 06:00+01:00 is 05:00 UTC.
  return zone[0] == '-' ? -offset_s : offset_s;
}

}  // namespace

std::optional<std::int64_t> ReadUtcTime(std::string_view text, bool* zone_given) {
  // YYYY-MM-DDTHH:MM, then :SS or not, then the zone or nothing.
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[13] != ':') return std::nullopt;
  if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') return std::nullopt;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
  int second = 0;
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    second = Digits(text, at + 1, 2);
    at += 3;
  }
  // Seconds cut short, as in a text ending ":5", put `at` past the end, where substr would throw.
  // Exactly at the end is fine and means no zone.
  if (at > text.size()) return std::nullopt;
  const std::string_view zone = text.substr(at);
  const std::optional<std::int64_t> offset_s =
      zone.empty() ? std::optional<std::int64_t>(0) : ZoneOffset_s(zone);
  if (!offset_s) return std::nullopt;
  // Set before the ranges are checked, so it means something only when a time is returned.
  if (zone_given != nullptr) *zone_given = !zone.empty();
  // The month is tested before DaysInMonth uses it. The year limits apply to the date as written:
  // 1900-01-01T00:00+01:00 passes, though in UTC it is still 1899.
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - *offset_s;
}

std::string UtcTimeText(std::int64_t unix_time_s) {
  std::int64_t days = unix_time_s / 86400, second_of_day = unix_time_s % 86400;
  // Division rounds towards zero, so times before 1970 need a day borrowed: -1 becomes day -1,
  // second 86399, shown as 1969-12-31 23:59.
  if (second_of_day < 0) {
    second_of_day += 86400;
    --days;
  }
  // Civil from days, the inverse of DaysFromCivil.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365; the last day of an era, 146096, thus gives
  // year 399 and not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // mp counts from March, so January and February (10 and 11) belong to the next calendar year.
  // Day 0 gives yoe 369, mp 10, and so January 1970.
  const long long year = yoe + era * 400 + (month <= 2);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d UTC", year, month, day,
                static_cast<int>(second_of_day / 3600), static_cast<int>(second_of_day / 60 % 60));
  return text;
}

}  // namespace brelix::map
