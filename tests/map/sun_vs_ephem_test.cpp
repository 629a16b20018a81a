// The map's Sun against PyEphem's (Debian's python3-ephem) at moments drawn from a fixed seed
// over the years the map takes (1900 to 2100): the subsolar point; the night's edge, where the
// map puts it (90 degrees of arc from the subsolar point, the Sun's centre on the horizon, no
// refraction) and the edge of civil twilight (96 degrees), along headings drawn too; and the
// Sun's altitude anywhere. The tolerance is half a pixel of the largest map, whose disc of 4096
// pixels spans 360 degrees of arc: about 0.044 degrees, 4.9 km.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/map/azimuthal_projection.h"
#include "commands/map/sun_position.h"
#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"

namespace brelix::map {
namespace {

constexpr double kTolerance_deg = 360.0 / 4096 / 2;
constexpr double kDegPerRad = 180 / kPi;
// 1900-01-01 00:00 and 2100-12-31 23:59:59 UTC.
constexpr std::int64_t kFirstMoment = -2208988800, kLastMoment = 4133980799;

// What a query expects of PyEphem's answer, and the largest difference of each kind.
enum class Asked { kSubsolarPoint, kNightsEdge, kTwilightsEdge, kAnywhere };
struct Query {
  Asked asked;
  std::int64_t moment;
  GeoPoint point;       // ours: the subsolar point, or the place
  double altitude_deg;  // ours, at the place
};

TEST(SunAgainstPyEphem, SubsolarPointAndTheEdgesOfNightAndTwilight) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::mt19937_64 random(30);
  auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
  std::vector<Query> queries;
  std::string text;
  for (int i = 0; i < 500; ++i) {
    const auto moment =
        kFirstMoment +
        static_cast<std::int64_t>(uniform() * static_cast<double>(kLastMoment - kFirstMoment));
    const GeoPoint sun = SubsolarPoint(moment);
    queries.push_back({Asked::kSubsolarPoint, moment, sun, 90});
    text += std::to_string(moment) + "\n";
    std::vector<Query> places;
    for (int k = 0; k < 4; ++k) {
      const double heading_deg = 360 * uniform();
      places.push_back({Asked::kNightsEdge, moment, PointAlong(sun, heading_deg, kPi / 2), 0});
      places.push_back(
          {Asked::kTwilightsEdge, moment, PointAlong(sun, heading_deg, 96 / kDegPerRad), -6});
    }
    const GeoPoint anywhere{std::asin(2 * uniform() - 1) * kDegPerRad, 360 * uniform() - 180};
    places.push_back({Asked::kAnywhere, moment, anywhere, SunAltitude_deg(sun, anywhere)});
    for (const Query& q : places) {
      queries.push_back(q);
      char line[96];
      std::snprintf(line, sizeof line, "%lld %.12f %.12f\n", static_cast<long long>(moment),
                    q.point.lat_deg, q.point.lon_deg);
      text += line;
    }
  }
  dir.Write("queries.txt", text);
  const test_support::ShellRun ephem =
      test_support::RunShell(std::string("'") + BRELIX_EPHEM_PYTHON + "' '" + BRELIX_SOURCE_DIR +
                             "/tests/map/ephem_sun.py' '" + dir.File("queries.txt") + "'");
  if (ephem.status == 77) GTEST_SKIP() << ephem.out;
  if (ephem.status == 127) GTEST_SKIP() << "no Python at " << BRELIX_EPHEM_PYTHON;
  ASSERT_EQ(ephem.status, 0) << ephem.out;

  const char* const names[] = {"subsolar point", "night's edge", "twilight's edge", "altitude"};
  double largest[4] = {0, 0, 0, 0};
  std::int64_t largest_at[4] = {0, 0, 0, 0};
  std::istringstream answers(ephem.out);
  for (const Query& q : queries) {
    double difference_deg = 0;
    if (q.asked == Asked::kSubsolarPoint) {
      GeoPoint theirs;
      ASSERT_TRUE(answers >> theirs.lat_deg >> theirs.lon_deg) << "no answer at " << q.moment;
      difference_deg = PolarFrom(q.point, theirs).distance_rad * kDegPerRad;
    } else {
      double altitude_deg = 0;
      ASSERT_TRUE(answers >> altitude_deg) << "no answer at " << q.moment;
      // The Sun's altitude changes by a degree for each degree of arc across the edge: the
      // difference is how far apart the two edges lie.
      difference_deg = std::fabs(altitude_deg - q.altitude_deg);
    }
    const auto kind = static_cast<std::size_t>(q.asked);
    EXPECT_LE(difference_deg, kTolerance_deg) << names[kind] << " at " << q.moment << " ("
                                              << q.point.lat_deg << ", " << q.point.lon_deg << ")";
    if (difference_deg > largest[kind]) {
      largest[kind] = difference_deg;
      largest_at[kind] = q.moment;
    }
  }
  for (std::size_t kind = 0; kind < 4; ++kind) {
    std::cout << "largest difference of the " << names[kind] << ": " << largest[kind]
              << " degrees, at " << largest_at[kind] << "\n";
  }
}

}  // namespace
}  // namespace brelix::map
