// The projection puts a point at distance d and heading a from the centre at radius d / pi of
// the disc and angle a; the antipode on the rim, the centre at the centre. And the map's
// figures agree with the projection, so what the map shows is what the Menu computes.
#include "commands/map/azimuthal_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/map/menu_figures.h"

namespace brelix::map {
namespace {

constexpr double kTolerance = 1e-9;

double Radius(DiscPoint p) {
  return std::hypot(p.x, p.y);
}
double Angle_deg(DiscPoint p) {
  const double a = std::atan2(p.x, p.y) * 180 / kPi;
  return a < 0 ? a + 360 : a;
}
double AngleDifference_deg(double a, double b) {
  return std::fabs(std::remainder(a - b, 360.0));
}

GeoPoint Antipode(GeoPoint p) {
  return {-p.lat_deg, p.lon_deg > 0 ? p.lon_deg - 180 : p.lon_deg + 180};
}

const GeoPoint kCentres[] = {
    {0, 0},        {52.52, 13.40}, {-33.8722, 151.2083}, {89.99, 45},
    {-89.5, -120}, {0.5, 179.999}, {64.1, -21.9},        {-54.8, -68.3},
};

TEST(AzimuthalProjection, DistanceAndHeadingBecomeRadiusAndAngle) {
  const double distances_rad[] = {0.001, 0.3, 1.0, kPi / 2, 2.5, 3.0, kPi - 1e-5};
  const double headings_deg[] = {0, 30, 90, 135, 180, 225, 270, 359.5};
  for (const GeoPoint centre : kCentres) {
    const AzimuthalProjection projection(centre);
    for (const double d : distances_rad) {
      for (const double a : headings_deg) {
        SCOPED_TRACE(testing::Message() << "centre " << centre.lat_deg << "," << centre.lon_deg
                                        << " d " << d << " a " << a);
        const DiscPoint p = projection.Project(PointAlong(centre, a, d));
        EXPECT_NEAR(Radius(p), d / kPi, kTolerance);
        // The heading is ill-conditioned close to the centre and to the antipode.
        EXPECT_LT(AngleDifference_deg(Angle_deg(p), a), 1e-9 / std::sin(d));
        const PolarPoint back = PolarFrom(centre, PointAlong(centre, a, d));
        EXPECT_NEAR(back.distance_rad, d, kTolerance);
      }
    }
  }
}

TEST(AzimuthalProjection, CentreAtTheCentreAntipodeOnTheRim) {
  for (const GeoPoint centre : kCentres) {
    const AzimuthalProjection projection(centre);
    const DiscPoint middle = projection.Project(centre);
    EXPECT_EQ(middle.x, 0);
    EXPECT_EQ(middle.y, 0);
    EXPECT_NEAR(Radius(projection.Project(Antipode(centre))), 1.0, kTolerance);
  }
}

TEST(AzimuthalProjection, PolarToDiscTable) {
  struct Case {
    double distance_rad, azimuth_deg, x, y;
  };
  const Case cases[] = {
      {0, 123, 0, 0},          {kPi, 0, 0, 1},
      {kPi, 90, 1, 0},         {kPi, 180, 0, -1},
      {kPi / 2, 270, -0.5, 0}, {kPi / 4, 45, 0.25 / std::sqrt(2.0), 0.25 / std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    const DiscPoint p = PolarToDisc(c.distance_rad, c.azimuth_deg);
    EXPECT_NEAR(p.x, c.x, 1e-12) << c.distance_rad << " " << c.azimuth_deg;
    EXPECT_NEAR(p.y, c.y, 1e-12) << c.distance_rad << " " << c.azimuth_deg;
  }
}

TEST(AzimuthalProjection, MidpointHalvesTheArc) {
  const GeoPoint a{52.52, 13.40}, b{40.71, -74.0};
  const GeoPoint m = GreatCircleMidpoint(a, b);
  EXPECT_NEAR(PolarFrom(a, m).distance_rad, PolarFrom(a, b).distance_rad / 2, kTolerance);
  EXPECT_NEAR(PolarFrom(m, b).distance_rad, PolarFrom(a, b).distance_rad / 2, kTolerance);
}

// The Menu's figures, reached through its own rows (north and west positive there), agree with
// the map's geometry: a sign slip between the two conventions would put every station in the
// mirror image.
TEST(MenuFigures, AgreeWithTheProjectionBothWays) {
  const GeoPoint pairs[][2] = {
      {{52.52, 13.40}, {40.71, -74.0}},    {{52.52, 13.40}, {-33.87, 151.21}},
      {{-33.87, 151.21}, {35.68, 139.69}}, {{0, 179.5}, {0, -179.5}},
      {{64.1, -21.9}, {-54.8, -68.3}},
  };
  for (const auto& pair : pairs) {
    const GeoPoint a = pair[0], b = pair[1];
    SCOPED_TRACE(testing::Message()
                 << a.lat_deg << "," << a.lon_deg << " to " << b.lat_deg << "," << b.lon_deg);
    const PathFigures f =
        MenuPathFigures({a.lat_deg, a.lon_deg}, {b.lat_deg, b.lon_deg}, DistanceUnit::kKilometres);
    ASSERT_TRUE(f.has_direction);
    EXPECT_NEAR(f.distance_rad, PolarFrom(a, b).distance_rad, 1e-9);
    EXPECT_LT(AngleDifference_deg(f.azimuth_deg, PolarFrom(a, b).azimuth_deg), 1e-7);
    EXPECT_LT(AngleDifference_deg(f.reverse_azimuth_deg, PolarFrom(b, a).azimuth_deg), 1e-7);
    EXPECT_NEAR(f.distance, f.distance_rad * 6372.5737412, 1e-6);
    EXPECT_NEAR(f.distance + f.long_path_distance, 2 * kPi * 6372.5737412, 1e-6);
    EXPECT_LT(AngleDifference_deg(f.long_path_azimuth_deg, f.azimuth_deg + 180), 1e-9);
  }
}

TEST(MenuFigures, NoHeadingForTheSamePlaceOrTheAntipode) {
  const PathFigures same = MenuPathFigures({10, 20}, {10, 20}, DistanceUnit::kKilometres);
  EXPECT_FALSE(same.has_direction);
  EXPECT_FALSE(same.antipodal);
  const PathFigures antipode = MenuPathFigures({10, 20}, {-10, -160}, DistanceUnit::kStatuteMiles);
  EXPECT_FALSE(antipode.has_direction);
  EXPECT_TRUE(antipode.antipodal);
  EXPECT_NEAR(antipode.distance, kPi * 3959.733742, 1e-6);
}

TEST(MenuFigures, LocatorAsTheMenuEncodesIt) {
  struct Case {
    Position where;
    const char* locator;
  };
  const Case cases[] = {
      {{52.52, 13.40}, "JO62QM"}, {{-33.8722, 151.2083}, "QF56OD"}, {{40.71, -74.0}, "FN30AR"},
      {{-90, -180}, "AA00AA"},    {{89.999, 179.999}, "RR99XX"},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuLocator(c.where), c.locator);
}

}  // namespace
}  // namespace brelix::map
