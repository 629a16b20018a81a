// SRTM tiles the test writes in its own folder: bilinear heights, the profile on the great
// circle, voids, and the files that must be refused with a clear reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "model/terrain/path_profile.h"
#include "model/terrain/srtm_tile.h"
#include "model/terrain/tile_set.h"
#include "tests/support/synthetic_tiles.h"
#include "tests/support/temp_dir.h"

namespace brelix::terrain {
namespace {

using test_support::SrtmTileBytes;
using test_support::TempDir;

// A rolling ground, different in each direction, so that a wrong row or column shows.
double Rolling(double lat, double lon) {
  return 300.0 + 200.0 * std::sin(lat * 40.0) + 150.0 * std::cos(lon * 25.0) + 7.0 * lat;
}

// The bilinear value between the samples written, recomputed from the function.
double Bilinear(double lat, double lon, int south, int west, int side) {
  const double step = 1.0 / (side - 1);
  const double fr = (south + 1.0 - lat) / step;
  const double fc = (lon - west) / step;
  const int r = std::min(static_cast<int>(fr), side - 2);
  const int c = std::min(static_cast<int>(fc), side - 2);
  auto at = [&](int rr, int cc) {
    return static_cast<double>(std::lround(Rolling(south + 1.0 - rr * step, west + cc * step)));
  };
  const double t = fr - r, u = fc - c;
  return (1 - t) * ((1 - u) * at(r, c) + u * at(r, c + 1)) +
         t * ((1 - u) * at(r + 1, c) + u * at(r + 1, c + 1));
}

TEST(TerrainTiles, HeightsAreTheTilesBilinearValuesAt1And3Seconds) {
  std::mt19937 random(32);
  for (int side : {1201, 3601}) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.Write("N45E010.hgt", SrtmTileBytes(side, 45, 10, Rolling));
    TileSet tiles(dir.path(), false);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int i = 0; i < 500; ++i) {
      const double lat = 45.0 + fraction(random), lon = 10.0 + fraction(random);
      std::string error;
      const std::optional<double> h = tiles.HeightAt(lat, lon, error);
      ASSERT_TRUE(h) << error;
      EXPECT_NEAR(*h, Bilinear(lat, lon, 45, 10, side), 1e-6) << side << " " << lat << " " << lon;
    }
  }
}

TEST(TerrainTiles, TheProfileLiesOnTheGreatCircleAtEqualSteps) {
  TempDir dir;
  dir.Write("N45E010.hgt", SrtmTileBytes(1201, 45, 10, Rolling));
  dir.Write("N45E011.hgt", SrtmTileBytes(1201, 45, 11, Rolling));
  TileSet tiles(dir.path(), false);
  const GeoPoint a{45.1, 10.2}, b{45.9, 11.7};
  auto sampled = SampleProfile(tiles, a, b, 0.0);
  ASSERT_TRUE(std::holds_alternative<SampledProfile>(sampled)) << std::get<std::string>(sampled);
  const SampledProfile& p = std::get<SampledProfile>(sampled);
  // The tiles' own spacing: 3" of latitude, about 92.7 m on the sphere.
  EXPECT_NEAR(p.spacing_m, 92.7, 0.5);
  ASSERT_EQ(p.points.size(), p.heights_m.size());
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    const GeoPoint& q = p.points[i];
    const double along = p.spacing_m * static_cast<double>(i);
    if (i > 0 && i + 1 < p.points.size()) {
      // On the arc: A to the point and the point to B add up to A to B.
      const double to_q = ArcOf(a, q)->distance_m, to_b = ArcOf(q, b)->distance_m;
      EXPECT_NEAR(to_q, along, 1e-3);
      EXPECT_NEAR(to_q + to_b, p.arc.distance_m, 1e-3);
    }
    const int west = q.lon_deg < 11.0 ? 10 : 11;
    EXPECT_NEAR(p.heights_m[i], Bilinear(q.lat_deg, q.lon_deg, 45, west, 1201), 1e-6) << i;
  }
}

// The quick placing of the filter's many paths keeps to the destination points: the same
// count, each point within a decimetre, the heights within 5 cm on a steep rolling ground;
// across the antimeridian too.
TEST(TerrainTiles, TheQuickPlacingKeepsToTheDestinationPoints) {
  TempDir dir;
  for (const auto& [south, west] : {std::pair{45, 10}, {45, 11}, {64, 179}, {64, -180}}) {
    dir.Write(SrtmTileName(south, west) + ".hgt", SrtmTileBytes(1201, south, west, Rolling));
  }
  const std::pair<GeoPoint, GeoPoint> paths[] = {{{45.1, 10.2}, {45.9, 11.7}},
                                                 {{45.95, 11.9}, {45.01, 10.01}},
                                                 {{45.5, 10.5}, {45.5012, 10.5013}},
                                                 {{64.2, 179.1}, {64.9, -179.2}}};
  for (const auto& [a, b] : paths) {
    TileSet tiles(dir.path(), false);
    auto exact = SampleProfile(tiles, a, b, 0.0);
    auto quick = SampleProfile(tiles, a, b, 0.0, Placing::kQuick);
    ASSERT_TRUE(std::holds_alternative<SampledProfile>(exact)) << std::get<std::string>(exact);
    ASSERT_TRUE(std::holds_alternative<SampledProfile>(quick)) << std::get<std::string>(quick);
    const SampledProfile& e = std::get<SampledProfile>(exact);
    const SampledProfile& q = std::get<SampledProfile>(quick);
    ASSERT_EQ(e.points.size(), q.points.size());
    EXPECT_EQ(e.spacing_m, q.spacing_m);
    for (std::size_t i = 0; i < e.points.size(); ++i) {
      EXPECT_LT(ArcOf(e.points[i], q.points[i]).value_or(PathArc{}).distance_m, 0.1) << i;
      EXPECT_NEAR(e.heights_m[i], q.heights_m[i], 0.05) << i;
    }
  }
}

TEST(TerrainTiles, AVoidIsFilledFromItsNeighbours) {
  TempDir dir;
  auto holed = [](double lat, double lon) {
    const bool hole = std::abs(lat - 45.5) < 0.004 && std::abs(lon - 10.5) < 0.004;
    return hole ? std::nan("") : 120.0;
  };
  dir.Write("N45E010.hgt", SrtmTileBytes(1201, 45, 10, holed));
  TileSet tiles(dir.path(), false);
  std::string error;
  for (const double lat : {45.5, 45.5015, 45.503}) {
    const std::optional<double> h = tiles.HeightAt(lat, 10.5, error);
    ASSERT_TRUE(h) << error;
    EXPECT_DOUBLE_EQ(*h, 120.0);
  }
}

std::string ZipOf(const TempDir& dir, const std::string& zip, const std::string& member,
                  const std::string& bytes) {
  dir.Write(member, bytes);
  const std::string command =
      "cd '" + dir.path() +
      "' && python3 -c \"import zipfile,sys; "
      "zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED).write(sys.argv[2])\" '" +
      zip + "' '" + member + "' && rm '" + member + "'";
  return std::system(command.c_str()) == 0 ? "" : "python3 could not make the zip";
}

TEST(TerrainTiles, AZippedTileReadsAsThePlainOne) {
  if (!ZippedTilesReadable()) GTEST_SKIP() << "this build has no libzip";
  TempDir dir;
  ASSERT_EQ(
      ZipOf(dir, "N45E010.SRTMGL3.hgt.zip", "N45E010.hgt", SrtmTileBytes(1201, 45, 10, Rolling)),
      "");
  TileSet tiles(dir.path(), false);
  std::string error;
  const std::optional<double> h = tiles.HeightAt(45.3, 10.7, error);
  ASSERT_TRUE(h) << error;
  EXPECT_NEAR(*h, Bilinear(45.3, 10.7, 45, 10, 1201), 1e-6);
}

// Each bad tile refused by the height asked of it, with words that name what is wrong.
TEST(TerrainTiles, BadTilesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir&)> make;  // "" or why it could not be made
    const char* expected;
  };
  const Case cases[] = {
      {"short",
       [](const TempDir& d) {
         d.Write("N45E010.hgt", std::string(1000, '\0'));
         return std::string();
       },
       "N45E010.hgt: 1000 bytes, not an SRTM tile"},
      {"one byte long",
       [](const TempDir& d) {
         d.Write("N45E010.hgt", std::string(2884803, '\0'));
         return std::string();
       },
       "2884803 bytes, not an SRTM tile"},
      {"absurd heights",
       [](const TempDir& d) {
         d.Write("N45E010.hgt",
                 SrtmTileBytes(1201, 45, 10, [](double, double) { return 30000.0; }));
         return std::string();
       },
       "a height of 30000 m"},
      {"missing", [](const TempDir&) { return std::string(); }, "no tile for N45E010 (N45E010.hgt"},
      {"a zip without a tile",
       [](const TempDir& d) {
         if (!ZippedTilesReadable()) return std::string("no libzip");
         return ZipOf(d, "N45E010.hgt.zip", "readme.txt", "no heights here");
       },
       "N45E010.hgt.zip: a zip archive with no .hgt tile in it"},
      {"a corrupt zip",
       [](const TempDir& d) {
         if (!ZippedTilesReadable()) return std::string("no libzip");
         d.Write("N45E010.hgt.zip", "PK\x03\x04 this is not a zip archive");
         return std::string();
       },
       "N45E010.hgt.zip: not a zip archive that can be read"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string made = c.make(dir);
    if (!made.empty()) {
      std::cout << "[ SKIPPED  ] " << c.what << ": " << made << "\n";
      continue;
    }
    TileSet tiles(dir.path(), false);
    std::string error;
    EXPECT_FALSE(tiles.HeightAt(45.5, 10.5, error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

// Another program cuts a mapped tile short while it is in use (a download written again, a
// disk cleaned up): the heights past its new end are refused with the reason, the rest still
// read, and the process lives on (a mapped page past a file's end raises SIGBUS).
TEST(TerrainTiles, ATileCutShortWhileMappedIsRefusedNotACrash) {
  TempDir dir;
  dir.Write("N45E010.hgt", SrtmTileBytes(1201, 45, 10, Rolling));
  TileSet tiles(dir.path(), false);
  std::string error;
  ASSERT_TRUE(tiles.HeightAt(45.2, 10.5, error)) << error;  // mapped, its southern rows read
  ASSERT_EQ(truncate(dir.File("N45E010.hgt").c_str(), 1201 * 2 * 100), 0);
  for (int pass = 0; pass < 2; ++pass) {  // and again: the guard holds after a fault
    error.clear();
    EXPECT_FALSE(tiles.HeightAt(45.2, 10.5, error));
    EXPECT_NE(error.find("N45E010.hgt: the file was cut short"), std::string::npos) << error;
  }
  error.clear();
  const std::optional<double> north = tiles.HeightAt(45.99, 10.5, error);  // in the first rows
  ASSERT_TRUE(north) << error;
  EXPECT_NEAR(*north, Bilinear(45.99, 10.5, 45, 10, 1201), 1e-6);
  auto sampled = SampleProfile(tiles, {45.99, 10.1}, {45.1, 10.9}, 0.0);
  ASSERT_TRUE(std::holds_alternative<std::string>(sampled));
  EXPECT_NE(std::get<std::string>(sampled).find("cut short"), std::string::npos);
}

TEST(TerrainTiles, APointOnATilesNorthOrEastEdgeNeedsNoNeighbour) {
  TempDir dir;
  dir.Write("N45E010.hgt", SrtmTileBytes(1201, 45, 10, Rolling));
  TileSet tiles(dir.path(), false);
  for (const auto& [lat, lon] : {std::pair{46.0, 10.5}, {45.5, 11.0}, {46.0, 11.0}}) {
    std::string error;
    const std::optional<double> h = tiles.HeightAt(lat, lon, error);
    ASSERT_TRUE(h) << lat << " " << lon << ": " << error;
    EXPECT_NEAR(*h, std::lround(Rolling(lat, lon)), 1e-9);
  }
}

TEST(TerrainTiles, AMissingTileIsSeaLevelOnlyWhenAskedAndSaysSo) {
  TempDir dir;
  TileSet tiles(dir.path(), true);
  std::string error;
  EXPECT_EQ(tiles.HeightAt(45.5, 10.5, error), 0.0);
  EXPECT_EQ(tiles.SeaFilled(), std::set<std::string>{"N45E010"});
}

}  // namespace
}  // namespace brelix::terrain
