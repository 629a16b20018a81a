// The great circle as plain numbers: the arc and the destination undo each other, and each
// refuses where no answer exists.
#include "model/calc/great_circle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "model/calc/angles.h"

namespace brelix::calc {
namespace {

constexpr Real80 Rad(Real80 degrees) {
  return degrees * DegToRad;
}

TEST(GreatCircleTest, DestinationUndoesTheArc) {
  struct Case {
    Real80 lat_a, lon_a, lat_b, lon_b;  // degrees, N and W positive
  };
  const Case cases[] = {
      {-33.872222_r80, -151.208333_r80, -33.116667_r80, -148.183333_r80},  // a short hop west
      {51.5_r80, 0.12_r80, 40.7_r80, 74.0_r80},                            // across the Atlantic
      {10, 170, -10, -170},             // over the 180 degree meridian
      {0, 0, 0.001_r80, 0},             // a hundred metres north
      {60, -30, -59.9_r80, 149.9_r80},  // close to the antipode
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
    const MenuSensePosition placed = MenuSense(*b);
    EXPECT_NEAR(static_cast<double>(placed.latitude_deg), static_cast<double>(c.lat_b), 1e-7);
    EXPECT_NEAR(static_cast<double>(placed.west_longitude_deg), static_cast<double>(c.lon_b), 1e-7);
  }
}

// The azimuth back from B, worked out with the arc from A, is the one the arc from B to A gives.
TEST(GreatCircleTest, ReverseAzimuthIsTheArcFromBToA) {
  std::vector<std::array<Real80, 4>> cases = {
      {-33.872222_r80, -151.208333_r80, -33.116667_r80, -148.183333_r80},
      {10, 170, -10, -170},  // over the 180 degree meridian
      {10, 180, -10, -180},
      {0, 0, 0, 90},  // along the equator
      {0, 0, 45, 0},  // along a meridian, both ways
      {-45, 0, 45, 0},
      {89.9999_r80, 0, -89.9999_r80, 1},  // near both poles
      {60, -30, -59.9_r80, 149.9_r80},    // close to the antipode
      {0, 0, 0, 179.999_r80},
  };
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> latitude(-90, 90), longitude(-180, 180);
  for (int i = 0; i < 2000; ++i) {
    cases.push_back({latitude(random), longitude(random), latitude(random), longitude(random)});
  }
  for (const auto& [lat_a, lon_a, lat_b, lon_b] : cases) {
    const auto there = ArcBetween(Rad(lat_a), Rad(lon_a), Rad(lat_b), Rad(lon_b));
    const auto back = ArcBetween(Rad(lat_b), Rad(lon_b), Rad(lat_a), Rad(lon_a));
    ASSERT_EQ(there.has_value(), back.has_value()) << lat_a << " " << lon_a;
    if (!there) continue;
    EXPECT_TRUE(there->central_angle_rad == back->central_angle_rad) << lat_a << " " << lon_a;
    EXPECT_TRUE(there->reverse_azimuth_deg == back->azimuth_deg)
        << lat_a << " " << lon_a << " " << lat_b << " " << lon_b;
    EXPECT_TRUE(back->reverse_azimuth_deg == there->azimuth_deg);
  }
}

TEST(GreatCircleTest, NoAnswerWhereNoneExists) {
  // Coincident and antipodal stations have no direction.
  EXPECT_FALSE(ArcBetween(Rad(20), Rad(30), Rad(20), Rad(30)));
  EXPECT_FALSE(ArcBetween(Rad(20), Rad(30), Rad(20 + 0.2_r80 / 3600), Rad(30)));
  EXPECT_FALSE(ArcBetween(Rad(20), Rad(30), Rad(-20), Rad(-150)));
  // From the equator due north a quarter turn lands on the pole.
  EXPECT_FALSE(DestinationFrom(0, 0, 0, 2 * real80::ArcTan(1)));
  EXPECT_TRUE(DestinationFrom(0, 0, 0, 4 * real80::ArcTan(1) / 3));
}

TEST(GreatCircleTest, TypedDistancesAndHeldAngles) {
  struct Case {
    Real80 distance;
    DistanceUnit unit;
    bool accepted;
  };
  const Case cases[] = {
      {0.0009_r80, DistanceUnit::kKilometres, false},
      {0.0011_r80, DistanceUnit::kKilometres, true},
      {20020, DistanceUnit::kKilometres, true},
      {20021, DistanceUnit::kKilometres, false},
      {12439.8_r80, DistanceUnit::kStatuteMiles, true},
      {12439.9_r80, DistanceUnit::kStatuteMiles, false},
      {10809.9_r80, DistanceUnit::kNauticalMiles, true},
      {10810, DistanceUnit::kNauticalMiles, false},
  };
  for (const Case& c : cases) {
    const auto delta = CentralAngleOfDistance(c.distance, c.unit);
    ASSERT_EQ(delta.has_value(), c.accepted) << c.distance;
    if (delta) {
      EXPECT_EQ(*delta, c.distance / EarthRadius(c.unit));
    }
  }
  EXPECT_EQ(HeldCentralAngle_rad(0), static_cast<Real80>(kSmallestCentralAngle_rad));
  EXPECT_EQ(HeldCentralAngle_rad(4), static_cast<Real80>(kLargestCentralAngle_rad));
  EXPECT_EQ(HeldCentralAngle_rad(1), 1);
  EXPECT_TRUE(IsTypedAzimuth(359.99999_r80));
  EXPECT_FALSE(IsTypedAzimuth(360));
}

// The long path is the rest of the same circle, the other way: together the two make a whole
// turn, and its heading is the short path's reversed. Stations without a direction are told
// apart by the sign of their cosine, whichever sign convention their longitudes share.
TEST(GreatCircleTest, LongPathAndUndirectedArcs) {
  const auto arc = ArcBetween(Rad(51.5_r80), Rad(0.12_r80), Rad(40.7_r80), Rad(74.0_r80));
  ASSERT_TRUE(arc);
  EXPECT_EQ(LongPathCentralAngle_rad(arc->central_angle_rad) + arc->central_angle_rad, 2 * kPi_rad);
  EXPECT_EQ(LongPathAzimuth_deg(arc->azimuth_deg), arc->azimuth_deg + 180);
  EXPECT_EQ(LongPathAzimuth_deg(360), 540);  // folded where it is written

  struct Case {
    Real80 lat_a, lon_a, lat_b, lon_b;  // degrees
    bool antipodal;
  };
  const Case cases[] = {
      {52.5_r80, 13.4_r80, 52.5_r80, 13.4_r80, false},
      {52.5_r80, 13.4_r80, 52.50001_r80, 13.4_r80, false},  // about a metre apart
      {52.5_r80, 13.4_r80, -52.5_r80, -166.6_r80, true},
      {52.5_r80, -13.4_r80, -52.5_r80, 166.6_r80, true},  // the other sign convention
      {90, 0, -90, 45, true},                             // pole to pole, any longitude
      {0, 180, 0, -180, false},                           // the date line both ways
      {0, 0.00001_r80, 0, -179.99999_r80, true},
  };
  for (const Case& c : cases) {
    const UndirectedArc u = UndirectedArcBetween({c.lat_a, c.lon_a}, {c.lat_b, c.lon_b});
    EXPECT_EQ(u.antipodal, c.antipodal) << c.lat_b << " " << c.lon_b;
    EXPECT_EQ(u.central_angle_rad, c.antipodal ? kPi_rad : 0) << c.lat_b << " " << c.lon_b;
    EXPECT_EQ(LongPathCentralAngle_rad(u.central_angle_rad), 2 * kPi_rad - u.central_angle_rad);
  }
}

}  // namespace
}  // namespace brelix::calc
