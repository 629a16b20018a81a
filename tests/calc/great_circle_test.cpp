// The great circle as plain numbers: the arc and the destination undo each other, and each
// refuses where no answer exists.
#include "calc/great_circle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/angles.h"

namespace brelix::calc {
namespace {

constexpr long double Rad(long double degrees) {
  return degrees * DegToRad;
}

TEST(GreatCircleTest, DestinationUndoesTheArc) {
  struct Case {
    long double lat_a, lon_a, lat_b, lon_b;  // degrees, N and W positive
  };
  const Case cases[] = {
      {-33.872222L, -151.208333L, -33.116667L, -148.183333L},  // a short hop west
      {51.5L, 0.12L, 40.7L, 74.0L},                            // across the Atlantic
      {10, 170, -10, -170},                                    // over the 180 degree meridian
      {0, 0, 0.001L, 0},                                       // a hundred metres north
      {60, -30, -59.9L, 149.9L},                               // close to the antipode
  };
  for (const Case& c : cases) {
    const auto arc = ArcBetween(Rad(c.lat_a), Rad(c.lon_a), Rad(c.lat_b), Rad(c.lon_b));
    ASSERT_TRUE(arc) << c.lat_b << " " << c.lon_b;
    EXPECT_GT(arc->central_angle_rad, 0);
    EXPECT_GE(arc->azimuth_deg, 0);
    EXPECT_LT(arc->azimuth_deg, 360);
    const auto b =
        DestinationFrom(Rad(c.lat_a), Rad(c.lon_a), arc->azimuth_deg, arc->central_angle_rad);
    ASSERT_TRUE(b) << c.lat_b << " " << c.lon_b;
    EXPECT_NEAR(static_cast<double>(b->latitude_deg), static_cast<double>(c.lat_b), 1e-7);
    EXPECT_NEAR(static_cast<double>(b->longitude_deg), static_cast<double>(c.lon_b), 1e-7);
  }
}

TEST(GreatCircleTest, NoAnswerWhereNoneExists) {
  // Coincident and antipodal stations have no direction.
  EXPECT_FALSE(ArcBetween(Rad(20), Rad(30), Rad(20), Rad(30)));
  EXPECT_FALSE(ArcBetween(Rad(20), Rad(30), Rad(20 + 0.2L / 3600), Rad(30)));
  EXPECT_FALSE(ArcBetween(Rad(20), Rad(30), Rad(-20), Rad(-150)));
  // From the equator due north a quarter turn lands on the pole.
  EXPECT_FALSE(DestinationFrom(0, 0, 0, std::acos(-1.0L) / 2));
  EXPECT_TRUE(DestinationFrom(0, 0, 0, std::acos(-1.0L) / 3));
}

TEST(GreatCircleTest, TypedDistancesAndHeldAngles) {
  struct Case {
    long double distance;
    DistanceUnit unit;
    bool accepted;
  };
  const Case cases[] = {
      {0.0009L, DistanceUnit::kKilometres, false},
      {0.0011L, DistanceUnit::kKilometres, true},
      {20020, DistanceUnit::kKilometres, true},
      {20021, DistanceUnit::kKilometres, false},
      {12439.8L, DistanceUnit::kStatuteMiles, true},
      {12439.9L, DistanceUnit::kStatuteMiles, false},
      {10809.9L, DistanceUnit::kNauticalMiles, true},
      {10810, DistanceUnit::kNauticalMiles, false},
  };
  for (const Case& c : cases) {
    const auto delta = CentralAngleOfDistance(c.distance, c.unit);
    ASSERT_EQ(delta.has_value(), c.accepted) << c.distance;
    if (delta) {
      EXPECT_EQ(*delta, c.distance / EarthRadius(c.unit));
    }
  }
  EXPECT_EQ(HeldCentralAngle_rad(0), static_cast<long double>(kSmallestCentralAngle_rad));
  EXPECT_EQ(HeldCentralAngle_rad(4), static_cast<long double>(kLargestCentralAngle_rad));
  EXPECT_EQ(HeldCentralAngle_rad(1), 1);
  EXPECT_TRUE(IsTypedAzimuth(359.99999L));
  EXPECT_FALSE(IsTypedAzimuth(360));
}

}  // namespace
}  // namespace brelix::calc
