// Sunrise and sunset against PyEphem (Debian's python3-ephem): places and days drawn from a fixed
// seed between the polar circles, where both happen every day, and known places and days,
// the polar day and night among them, where PyEphem's none must be ours too. The tolerance is a
// minute, the times' own rounding.
#include "model/sun/sun_times.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"

namespace brelix::sun {
namespace {

// One question for both sides. The place and day travel as numbers, while the label only appears
// in failure messages.
struct Query {
  std::string where;
  std::int64_t day_s;
  GroundPoint place;
};

// A date that does not read is recorded as a failure and becomes 0, that is 1970-01-01, so the
// list of queries can still be built.
std::int64_t Day(const char* text) {
  const std::optional<std::int64_t> day = ReadUtcDate(text);
  EXPECT_TRUE(day) << text;
  return day.value_or(0);
}

TEST(SunTimesAgainstPyEphem, RiseAndSetAtKnownPlacesAndAtPlacesFromASeed) {
  std::vector<Query> queries = {
      {"London midsummer", Day("2024-06-21"), {51.5074, -0.1278}},
      {"Berlin midwinter", Day("2024-12-21"), {52.52, 13.405}},
      {"Sydney", Day("2025-03-20"), {-33.8688, 151.2093}},
      {"Quito", Day("2000-01-01"), {-0.1807, -78.4678}},
      {"Honolulu, the day before the date line", Day("2026-07-04"), {21.3069, -157.8583}},
      {"Fiji, rising on the UTC day before", Day("2026-07-04"), {-18.1248, 178.4501}},
      {"Tromsø polar day", Day("2024-06-21"), {69.6492, 18.9553}},
      {"Tromsø polar night", Day("2024-12-21"), {69.6492, 18.9553}},
      {"Longyearbyen polar day", Day("2030-05-01"), {78.2232, 15.6267}},
      {"McMurdo polar day", Day("2024-12-21"), {-77.846, 166.676}},
      {"McMurdo polar night", Day("2024-06-21"), {-77.846, 166.676}},
      {"North Pole in March", Day("2025-03-10"), {89.9, 0}},
      {"South Pole in March", Day("2025-03-10"), {-89.9, 0}},
  };
  // The standard fixes this generator's sequence, so seed 33 draws the same places and days on
  // every platform.
  std::mt19937_64 random(33);
  // The top 53 bits, scaled by 2^-53, give an exact double from 0 up to but not including 1. The
  // standard's distributions may differ between libraries, which would change the drawn places.
  auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
  const std::int64_t first_day = Day("1950-01-01"), last_day = Day("2080-12-31");
  for (int i = 0; i < 400; ++i) {
    // The cast drops the fraction of a day, so adding whole multiples of 86400 keeps each drawn
    // day at midnight UTC, before last_day.
    const auto day =
        first_day +
        static_cast<std::int64_t>(uniform() * static_cast<double>((last_day - first_day) / 86400)) *
            86400;
    // Braces evaluate from left to right, so latitude takes the first draw and longitude the
    // second: 0.75 and 0.25 give 30 and -90 degrees.
    queries.push_back({"drawn", day, {120 * uniform() - 60, 360 * uniform() - 180}});
  }
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string text;
  for (const Query& q : queries) {
    char line[96];
    std::snprintf(line, sizeof line, "%lld %.9f %.9f\n", static_cast<long long>(q.day_s),
                  q.place.lat_deg, q.place.lon_deg);
    text += line;
  }
  dir.Write("queries.txt", text);
  const test_support::ShellRun ephem =
      test_support::RunShell(std::string("'") + BRELIX_EPHEM_PYTHON + "' '" + BRELIX_SOURCE_DIR +
                             "/tests/sun/ephem_sun_times.py' '" + dir.File("queries.txt") + "'");
  // Status 77 is the customary code for a skipped test, and 127 is the shell's for a command it
  // cannot find. Any other nonzero status fails the test.
  if (ephem.status == 77) GTEST_SKIP() << ephem.out;
  if (ephem.status == 127) GTEST_SKIP() << "no Python at " << BRELIX_EPHEM_PYTHON;
  ASSERT_EQ(ephem.status, 0) << ephem.out;

  std::istringstream answers(ephem.out);
  double largest_s = 0;
  int nones = 0;
  // Answers carry no label and are matched by position, rise before set, so a missing one must
  // stop the test.
  for (const Query& q : queries) {
    std::string theirs[2];
    ASSERT_TRUE(answers >> theirs[0] >> theirs[1]) << q.where;
    const SunTimes ours = SunTimesOn(q.day_s, q.place);
    const std::optional<std::int64_t>* mine[2] = {&ours.rise_s, &ours.set_s};
    for (int k = 0; k < 2; ++k) {
      const std::string what = q.where + (k == 0 ? " rise " : " set ") + UtcDateText(q.day_s);
      // Both sides must agree that there is no event; skipping the rest keeps "none" away from
      // std::stod.
      if (theirs[k] == "none") {
        ++nones;
        EXPECT_FALSE(*mine[k]) << what << ": ours " << UtcClockText(*mine[k]);
        continue;
      }
      ASSERT_TRUE(*mine[k]) << what << ": PyEphem's " << theirs[k];
      const double difference_s = std::fabs(static_cast<double>(**mine[k]) - std::stod(theirs[k]));
      EXPECT_LE(difference_s, 60) << what;
      largest_s = std::max(largest_s, difference_s);
    }
  }
  // The five entries named polar day or polar night give two nones each, which makes 10.
  EXPECT_GE(nones, 10);  // the polar days and nights were asked and answered
  std::cout << "largest difference of a sunrise or sunset: " << largest_s << " s\n";
}

TEST(SunTimes, PolarDayAndNightHaveNoneAndTheEquatorBoth) {
  const SunTimes polar_day = SunTimesOn(Day("2024-06-21"), {80, 0});
  EXPECT_FALSE(polar_day.rise_s);
  EXPECT_FALSE(polar_day.set_s);
  // Both polar cases give no times, so the altitude tells them apart. At longitude 0 midnight UTC
  // is close to the sun's lowest point, and it is still up.
  EXPECT_GT(SunAltitude_deg(SubsolarPoint(Day("2024-06-21")), {80, 0}), 0);
  const SunTimes polar_night = SunTimesOn(Day("2024-12-21"), {80, 0});
  EXPECT_FALSE(polar_night.rise_s);
  EXPECT_FALSE(polar_night.set_s);
  // Near the equinox the day still exceeds twelve hours, here by 7 minutes, because refraction and
  // the sun's upper edge lengthen it.
  const SunTimes equator = SunTimesOn(Day("2024-03-20"), {0, 0});
  ASSERT_TRUE(equator.rise_s && equator.set_s);
  EXPECT_EQ(UtcClockText(equator.rise_s), "06:04");
  EXPECT_EQ(UtcClockText(equator.set_s), "18:11");
}

TEST(SunTimes, DatesClockTimesAndOffsetsRead) {
  EXPECT_EQ(ReadUtcDate("1970-01-01"), 0);
  // From 1970 to 2024 there are 54 * 365 + 13 leap days = 19723 days, and 29 February is 59 days
  // further on.
  EXPECT_EQ(ReadUtcDate("2024-02-29"), 19782 * 86400);
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "1899-12-31", "2101-01-01",
                          "2024-1-01", "2024-01-01T", "20240101", "", "2024-04-31"}) {
    EXPECT_FALSE(ReadUtcDate(bad)) << bad;
  }
  EXPECT_EQ(UtcDateText(19782 * 86400 + 86399), "2024-02-29");
  // One second before 1970 belongs to the previous day, so the division into days must round down,
  // not towards zero.
  EXPECT_EQ(UtcDateText(-1), "1969-12-31");
  // Clock times round to the nearest minute: 29 seconds stay at 07:43, 30 go up to 07:44.
  EXPECT_EQ(UtcClockText(std::int64_t{7 * 3600 + 43 * 60 + 29}), "07:43");
  EXPECT_EQ(UtcClockText(std::int64_t{7 * 3600 + 43 * 60 + 30}), "07:44");
  EXPECT_EQ(UtcClockText(std::nullopt), "none");
  // The sign covers hours and minutes together, so -3.5 reads "-3:30", and whole hours show no
  // minutes.
  const std::pair<double, const char*> offsets[] = {
      {1, "+1"},       {0, "+0"},       {-10, "-10"},     {5.5, "+5:30"},
      {5.75, "+5:45"}, {-3.5, "-3:30"}, {12.75, "+12:45"}};
  for (const auto& [hours, text] : offsets) EXPECT_EQ(UtcOffsetText(hours), text) << hours;
}

}  // namespace
}  // namespace brelix::sun
