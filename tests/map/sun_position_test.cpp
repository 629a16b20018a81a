// The Sun's position against the equinoxes and solstices of a few years (their instants as the
// almanacs give them, to the minute): the declination is 0 at an equinox and the obliquity of
// the ecliptic at a solstice, and the subsolar longitude is where apparent noon is, by the
// equation of time of that day. The UTC times of --time are read and written.
#include "commands/map/sun_position.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/map/utc_time.h"

namespace brelix::map {
namespace {

TEST(SunPosition, EquinoxesAndSolstices) {
  struct Case {
    const char* instant;
    double declination_deg;
    double equation_of_time_min;  // apparent minus mean solar time, that day
  };
  constexpr double kObliquity = 23.4375;  // for the years 2000 to 2026, to 0.003 degree
  const Case cases[] = {
      {"2000-03-20T07:35Z", 0, -7.5}, {"2000-06-21T01:48Z", kObliquity, -1.7},
      {"2000-09-22T17:28Z", 0, 7.3},  {"2000-12-21T13:37Z", -kObliquity, 1.9},
      {"2024-03-20T03:06Z", 0, -7.5}, {"2024-06-20T20:51Z", kObliquity, -1.6},
      {"2024-09-22T12:44Z", 0, 7.3},  {"2024-12-21T09:20Z", -kObliquity, 2.0},
      {"2026-03-20T14:46Z", 0, -7.5}, {"2026-06-21T08:24Z", kObliquity, -1.7},
      {"2026-09-23T00:05Z", 0, 7.6},  {"2026-12-21T20:50Z", -kObliquity, 1.7},
  };
  for (const Case& c : cases) {
    const std::optional<std::int64_t> t = ReadUtcTime(c.instant);
    ASSERT_TRUE(t.has_value()) << c.instant;
    const GeoPoint sun = SubsolarPoint(*t);
    EXPECT_NEAR(sun.lat_deg, c.declination_deg, 0.01) << c.instant;
    const double minutes = static_cast<double>(*t % 86400) / 60;
    const double noon_lon = std::remainder((720 - minutes - c.equation_of_time_min) / 4, 360.0);
    // The equation of time to a tenth of a minute is 0.025 degrees of longitude; the table's
    // values are the day's, rounded.
    EXPECT_NEAR(std::remainder(sun.lon_deg - noon_lon, 360.0), 0, 0.1) << c.instant;
  }
}

TEST(SunPosition, AltitudeIsNinetyDegreesLessTheDistanceFromTheSubsolarPoint) {
  const GeoPoint sun{23.0, 45.0};
  EXPECT_NEAR(SunAltitude_deg(sun, sun), 90, 1e-9);
  EXPECT_NEAR(SunAltitude_deg(sun, {-23.0, -135.0}), -90, 1e-9);
  EXPECT_NEAR(SunAltitude_deg(sun, {0.0, 135.0}), 0, 1e-9);
  EXPECT_NEAR(SunAltitude_deg(sun, {0.0, 45.0}), 67, 1e-9);
}

TEST(UtcTime, ReadsIsoTimesInUtcAndRefusesOthers) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      {"1970-01-01T00:00Z", 0},
      {"2026-12-22T06:00Z", 1797919200},
      {"2026-12-22t06:00z", 1797919200},
      {"2026-12-22 06:00Z", 1797919200},
      {"2026-12-22T06:00:30Z", 1797919230},
      {"2026-12-22T06:00+00:00", 1797919200},
      {"2024-02-29T23:59:59Z", 1709251199},
      {"1900-01-01T00:00Z", -2208988800},
      {"2100-12-31T23:59Z", 4133980740},
      {"2026-12-22T06:00", 1797919200},  // no zone: UTC, of which the command tells
      {"2026-12-22 06:00", 1797919200},
      {"2026-12-22T07:00+01:00", 1797919200},
      {"2026-12-22T07:30+0130", 1797919200},
      {"2026-12-22T01:00-05", 1797919200},
      {"2026-12-21T23:00-07:00", 1797919200},
      {"2026-12-22T06:00+24:00", std::nullopt},
      {"2026-12-22T06:00+01:60", std::nullopt},
      {"2026-12-22T06:00+1", std::nullopt},
      {"2026-12-22T06:00+01:0", std::nullopt},
      {"2026-12-22T06:00 +01:00", std::nullopt},
      {"2026-12-22T06:", std::nullopt},
      {"2026-02-29T06:00Z", std::nullopt},
      {"2026-13-01T06:00Z", std::nullopt},
      {"2026-12-32T06:00Z", std::nullopt},
      {"2026-12-22T24:00Z", std::nullopt},
      {"2026-12-22T06:60Z", std::nullopt},
      {"2026-12-22T06:00:60Z", std::nullopt},
      {"1899-12-31T23:59Z", std::nullopt},
      {"2101-01-01T00:00Z", std::nullopt},
      {"2026-12-22", std::nullopt},
      {"", std::nullopt},
      {"2026-1-22T06:00Z", std::nullopt},
      {"2026-12-22T06:00ZZ", std::nullopt},
      {"+026-12-22T06:00Z", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadUtcTime(c.text), c.seconds) << c.text;
  bool zone_given = true;
  EXPECT_TRUE(ReadUtcTime("2026-12-22 06:00", &zone_given));
  EXPECT_FALSE(zone_given);
  EXPECT_TRUE(ReadUtcTime("2026-12-22 06:00-00:30", &zone_given));
  EXPECT_TRUE(zone_given);
}

TEST(UtcTime, WritesTheMinute) {
  EXPECT_EQ(UtcTimeText(1797919230), "2026-12-22 06:00 UTC");
  EXPECT_EQ(UtcTimeText(0), "1970-01-01 00:00 UTC");
  EXPECT_EQ(UtcTimeText(-2208988800), "1900-01-01 00:00 UTC");
  EXPECT_EQ(UtcTimeText(1709251199), "2024-02-29 23:59 UTC");
}

}  // namespace
}  // namespace brelix::map
