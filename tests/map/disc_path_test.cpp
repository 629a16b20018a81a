// Rings and lines of the sphere on the disc: a ring knows whether the region it encloses (the
// side away from points outside it) holds the antipode, whichever the centre and whichever way
// it turns; then the region is the disc outside its image, which runs round by the rim. A line
// through the antipode is broken there.
#include "commands/map/disc_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brelix::map {
namespace {

constexpr double kRadPerDeg = kPi / 180;
const DiscFrame kFrame{500, 500, 400, 1, 0, 0};

GeoPoint Antipode(GeoPoint p) {
  return {-p.lat_deg, std::remainder(p.lon_deg + 180, 360.0)};
}

// A small circle of `radius_deg` round `centre`, counter-clockwise seen from above or,
// `reversed`, clockwise.
std::vector<GeoPoint> Cap(GeoPoint centre, double radius_deg, bool reversed = false) {
  std::vector<GeoPoint> ring;
  for (int az = 360; az > 0; az -= 5) {
    ring.push_back(PointAlong(centre, reversed ? 360 - az : az, radius_deg * kRadPerDeg));
  }
  return ring;
}

// Two points outside the cap round `centre`, or, `inside`, two in it (outside the rest).
OutsidePoints Beside(GeoPoint centre, double radius_deg, bool inside) {
  if (inside) return {centre, PointAlong(centre, 90, radius_deg / 2 * kRadPerDeg)};
  const GeoPoint far = Antipode(centre);
  return {far, PointAlong(far, 90, (180 - radius_deg) / 2 * kRadPerDeg)};
}

double Distance(PixelPoint p) {
  return std::hypot(p.x - kFrame.centre_x, p.y - kFrame.centre_y);
}

TEST(DiscPath, ARingKnowsWhetherItsRegionHoldsTheAntipode) {
  struct Case {
    const char* name;
    GeoPoint centre;
    GeoPoint cap_centre;
    double cap_radius_deg;
    bool the_rest;  // the region is the sphere outside the cap
    bool holds_antipode;
  };
  const Case cases[] = {
      {"a cap round the centre", {52.5, 13.4}, {52.5, 13.4}, 10, false, false},
      {"a cap round the antipode", {52.5, 13.4}, {-52.5, -166.6}, 10, false, true},
      {"the rest of the sphere outside a cap round the antipode",
       {52.5, 13.4},
       {-52.5, -166.6},
       10,
       true,
       false},
      {"the rest outside a cap round the centre", {52.5, 13.4}, {52.5, 13.4}, 10, true, true},
      {"a cap off to the side", {52.5, 13.4}, {0, 60}, 20, false, false},
      {"a cap across 180 degrees round the antipode", {0, 0}, {5, 178}, 15, false, true},
      {"a cap over the South Pole from the North Pole", {90, 0}, {-80, 30}, 25, false, true},
      {"a hemisphere with the antipode in it", {40, -100}, {-30, 70}, 90, false, true},
      {"a hemisphere without", {40, -100}, {30, -110}, 90, false, false},
      {"a cap centred on an outside point", {10, 20}, {-10, -160}, 5, true, false},
  };
  for (const Case& c : cases) {
    const DiscPathMaker maker(c.centre, kFrame);
    for (const bool reversed : {false, true}) {
      const std::vector<GeoPoint> cap = Cap(c.cap_centre, c.cap_radius_deg, reversed);
      DiscRing ring;
      ASSERT_TRUE(maker.Ring(cap.data(), cap.size(),
                             Beside(c.cap_centre, c.cap_radius_deg, c.the_rest), ring))
          << c.name;
      EXPECT_EQ(ring.holds_antipode, c.holds_antipode) << c.name << (reversed ? ", reversed" : "");
    }
  }
}

// A sliver of three points along a parallel: straight in longitude and latitude it turns one
// way, along great circles the other. Seen from the far side of the globe it once held the
// antipode and filled the whole disc.
TEST(DiscPath, AThinRingNearTheAntipodeStaysSmall) {
  const GeoPoint sliver[] = {{60, 10}, {60, 12}, {60.002, 11}};
  const OutsidePoints sea{{-48.88, -123.39}, {-20, 80}};
  for (const GeoPoint centre : {GeoPoint{-58, -169}, GeoPoint{-60, -169}, GeoPoint{0, 100}}) {
    const DiscPathMaker maker(centre, kFrame);
    DiscRing ring;
    if (!maker.Ring(sliver, 3, sea, ring)) continue;
    EXPECT_FALSE(ring.holds_antipode) << centre.lat_deg << "," << centre.lon_deg;
  }
}

TEST(DiscPath, ARingRoundTheAntipodeRunsByTheRim) {
  const DiscPathMaker maker({52.5, 13.4}, kFrame);
  const std::vector<GeoPoint> cap = Cap({-52.5, -166.6}, 10);
  DiscRing ring;
  ASSERT_TRUE(maker.Ring(cap.data(), cap.size(), Beside({-52.5, -166.6}, 10, false), ring));
  // Ten degrees from the antipode is 170/180 of the radius, all the way round.
  for (const PixelPoint& p : ring.points) EXPECT_NEAR(Distance(p), 400 * 170.0 / 180, 1.5);
  // Followed round closely enough that no step cuts across the disc.
  for (std::size_t i = 0; i < ring.points.size(); ++i) {
    const PixelPoint a = ring.points[i], b = ring.points[(i + 1) % ring.points.size()];
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 12) << i;
  }
}

// A box whose southern side passes a hair north of the antipode: that side's image sweeps round
// the upper half of the rim, too fast for the halving to follow, and must not cut across.
TEST(DiscPath, AStepPastTheAntipodeGoesRoundByTheRim) {
  const DiscPathMaker maker({0, 0}, kFrame);
  const GeoPoint box[] = {{1e-7, 179.9}, {1e-7, -179.9}, {5, -179.9}, {5, 179.9}};
  const OutsidePoints sea{{-48.88, -123.39}, {-20, 80}};
  DiscRing ring;
  ASSERT_TRUE(maker.Ring(box, 4, sea, ring));
  EXPECT_FALSE(ring.holds_antipode);
  double lowest_y = 0;
  for (const PixelPoint& p : ring.points) {
    EXPECT_GT(Distance(p), 400 * 174.0 / 180) << p.x << "," << p.y;
    lowest_y = std::max(lowest_y, p.y);
  }
  EXPECT_LT(lowest_y, kFrame.centre_y + 2) << "the upper half only";
  for (std::size_t i = 0; i < ring.points.size(); ++i) {
    const PixelPoint a = ring.points[i], b = ring.points[(i + 1) % ring.points.size()];
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 12) << i;
  }
}

TEST(DiscPath, TinyRingsComeToNothingAndCloseStepsArePassedOver) {
  const DiscPathMaker maker({0, 0}, kFrame);
  const std::vector<GeoPoint> speck = Cap({10, 10}, 0.05);  // 0.1 pixel across
  DiscRing ring;
  EXPECT_FALSE(maker.Ring(speck.data(), speck.size(), Beside({10, 10}, 0.05, false), ring));
  const std::vector<GeoPoint> island = Cap({10, 10}, 2);
  ASSERT_TRUE(maker.Ring(island.data(), island.size(), Beside({10, 10}, 2, false), ring));
  EXPECT_LT(ring.points.size(), island.size());
  for (std::size_t i = 0; i + 1 < ring.points.size(); ++i) {
    const PixelPoint a = ring.points[i], b = ring.points[i + 1];
    EXPECT_TRUE(std::fabs(a.x - b.x) >= 1 || std::fabs(a.y - b.y) >= 1) << i;
  }
}

TEST(DiscPath, AVectorFrameRoundsToItsGridAndKeepsPointsApart) {
  const DiscFrame vector_frame{500, 500, 400, 0.25, 0.25, 0.2};
  const DiscPathMaker maker({52.5, 13.4}, vector_frame);
  std::vector<GeoPoint> coast;
  for (int i = 0; i < 400; ++i) coast.push_back({40 + 0.01 * i, 5 + 0.02 * std::sin(i * 0.3)});
  std::vector<std::vector<PixelPoint>> pieces;
  maker.Line(coast.data(), coast.size(), pieces);
  ASSERT_EQ(pieces.size(), 1u);
  for (std::size_t i = 0; i < pieces[0].size(); ++i) {
    const PixelPoint p = pieces[0][i];
    EXPECT_EQ(p.x * 4, std::round(p.x * 4));
    EXPECT_EQ(p.y * 4, std::round(p.y * 4));
    if (i > 0) {
      const PixelPoint q = pieces[0][i - 1];
      EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), 0.1) << i;
    }
  }
}

TEST(DiscPath, ALineThroughTheAntipodeIsBrokenThere) {
  const DiscPathMaker maker({0, 0}, kFrame);
  std::vector<GeoPoint> equator;
  for (int lon = 91; lon <= 269; lon += 2) equator.push_back({0.0, std::remainder(lon, 360.0)});
  std::vector<std::vector<PixelPoint>> pieces;
  maker.Line(equator.data(), equator.size(), pieces);
  ASSERT_EQ(pieces.size(), 2u);
  // One piece ends at the rim on the right, the other starts there on the left.
  EXPECT_NEAR(pieces[0].back().x, 900, 2);
  EXPECT_NEAR(pieces[1].front().x, 100, 2);
}

}  // namespace
}  // namespace brelix::map
