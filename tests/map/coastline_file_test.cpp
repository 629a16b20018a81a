// The shipped coastline file loads, draws every continent where it lies (known capes lie on a
// coast, points far inland and far out at sea do not, land and sea are enclosed as they should
// be, every ring encloses its land on its left), holds the borders, and a damaged file is
// refused whole.
#include "commands/map/coastline_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brelix::map {
namespace {

const std::string kShippedFile = std::string(BRELIX_SOURCE_DIR) + "/data/coastlines/coastlines.bin";
constexpr double kEarthRadius_km = 6372.5737412;

double NearestCoast_km(const Coastlines& c, GeoPoint p) {
  double nearest = kPi;
  for (std::size_t s = 0; s < c.SegmentCount(); ++s) {
    if (c.kinds[s] == ShoreKind::kBorder) continue;
    for (std::size_t i = c.starts[s]; i < c.starts[s + 1]; ++i) {
      nearest = std::fmin(nearest, PolarFrom(p, c.points[i]).distance_rad);
    }
  }
  return nearest * kEarthRadius_km;
}

class ShippedCoastlines : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    coastlines_ = new std::optional<Coastlines>(LoadCoastlines(kShippedFile, error));
    ASSERT_TRUE(coastlines_->has_value()) << error;
  }
  static void TearDownTestSuite() { delete coastlines_; }
  static const Coastlines& Lines() { return **coastlines_; }
  static std::optional<Coastlines>* coastlines_;
};
std::optional<Coastlines>* ShippedCoastlines::coastlines_ = nullptr;

TEST_F(ShippedCoastlines, HoldsTheWorldsShorelinesAndBorders) {
  EXPECT_GT(Lines().SegmentCount(), 5000u);
  EXPECT_GT(Lines().points.size(), 50000u);
  EXPECT_EQ(Lines().starts.back(), Lines().points.size());
  ASSERT_EQ(Lines().kinds.size(), Lines().SegmentCount());
  std::size_t count[6] = {};
  for (const ShoreKind k : Lines().kinds) ++count[static_cast<int>(k)];
  EXPECT_GT(count[1], 5000u) << "land";
  EXPECT_GT(count[2], 1000u) << "lakes";
  EXPECT_GT(count[3], 100u) << "islands in lakes";
  EXPECT_GT(count[5], 100u) << "borders";
}

TEST_F(ShippedCoastlines, CapesOfEveryContinentLieOnACoast) {
  struct Cape {
    const char* name;
    GeoPoint where;
  };
  const Cape capes[] = {
      {"Cabo da Roca, Europe", {38.781, -9.499}},
      {"Land's End, Europe", {50.066, -5.715}},
      {"Cape Agulhas, Africa", {-34.833, 20.003}},
      {"Ras Hafun, Africa", {10.44, 51.41}},
      {"Cape Comorin, Asia", {8.078, 77.541}},
      {"Cape Dezhnev, Asia", {66.08, -169.65}},
      {"Point Barrow, North America", {71.39, -156.48}},
      {"Cape Sable, North America", {25.12, -81.09}},
      {"Punta Gallinas, South America", {12.46, -71.67}},
      {"Cabo Branco, South America", {-7.15, -34.79}},
      {"Cape York, Australia", {-10.69, 142.53}},
      {"Steep Point, Australia", {-26.15, 113.16}},
      {"Cape Adare, Antarctica", {-71.29, 170.23}},
      {"Hope Bay, Antarctica", {-63.40, -57.00}},
  };
  for (const Cape& c : capes) EXPECT_LT(NearestCoast_km(Lines(), c.where), 25) << c.name;
}

TEST_F(ShippedCoastlines, InlandAndOpenSeaLieFarFromAnyCoast) {
  struct Place {
    const char* name;
    GeoPoint where;
  };
  // The file holds the shores of the larger lakes too, so the inland places keep away from them.
  const Place places[] = {
      {"Sahara", {23.0, 10.0}},
      {"Central Siberia", {62.0, 100.0}},
      {"Congo basin", {-2.0, 23.0}},
      {"Mato Grosso", {-10.0, -55.0}},
      {"Central Australia", {-25.0, 134.0}},
      {"Iran", {33.0, 55.0}},
      {"South Pole", {-90.0, 0.0}},
      {"Near the North Pole", {88.0, 0.0}},
      {"Mid-Pacific", {0.0, -140.0}},
      {"South Atlantic", {-30.0, -20.0}},
      {"Indian Ocean", {-30.0, 80.0}},
  };
  for (const Place& p : places) EXPECT_GT(NearestCoast_km(Lines(), p.where), 300) << p.name;
}

// Whether the ring `ring` encloses `p`, by a ray to the east in longitude and latitude. The
// ring's longitudes are unwrapped, as it may cross 180 degrees; a ring that goes round a pole
// (Antarctica) is closed by way of that pole. The ring is turned so that what it encloses lies
// on its left: `left_turn` says whether it turns counter-clockwise (or westward round the pole).
bool Encloses(std::vector<GeoPoint> ring, GeoPoint p, bool& left_turn) {
  for (std::size_t i = 1; i < ring.size(); ++i) {
    ring[i].lon_deg =
        ring[i - 1].lon_deg + std::remainder(ring[i].lon_deg - ring[i - 1].lon_deg, 360.0);
  }
  const double closing = std::remainder(ring.front().lon_deg - ring.back().lon_deg, 360.0);
  const double net = ring.back().lon_deg + closing - ring.front().lon_deg;
  if (std::fabs(net) > 180) {
    left_turn = net < 0;  // westward round the South Pole
    const double pole = -90;
    ring.push_back({pole, ring.back().lon_deg});
    ring.push_back({pole, ring.front().lon_deg});
  } else {
    double twice_area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const GeoPoint a = ring[i], b = ring[(i + 1) % ring.size()];
      twice_area += a.lon_deg * b.lat_deg - b.lon_deg * a.lat_deg;
    }
    left_turn = twice_area > 0;
  }
  ring.push_back(ring.front());
  bool inside = false;
  for (const double shift : {-360.0, 0.0, 360.0}) {
    const double lon = p.lon_deg + shift;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const GeoPoint a = ring[i], b = ring[i + 1];
      if ((a.lat_deg > p.lat_deg) != (b.lat_deg > p.lat_deg)) {
        const double x =
            a.lon_deg + (p.lat_deg - a.lat_deg) * (b.lon_deg - a.lon_deg) / (b.lat_deg - a.lat_deg);
        if (x > lon) inside = !inside;
      }
    }
  }
  return inside;
}

// How many shorelines enclose a point: an odd count is land, an even one sea or lake (a lake's
// shore lies inside its continent's, an island's in a lake inside both).
int EnclosingShores(const Coastlines& c, GeoPoint p) {
  int count = 0;
  for (std::size_t s = 0; s < c.SegmentCount(); ++s) {
    if (c.kinds[s] == ShoreKind::kBorder) continue;
    const std::vector<GeoPoint> ring(
        c.points.begin() + static_cast<std::ptrdiff_t>(c.starts[s]),
        c.points.begin() + static_cast<std::ptrdiff_t>(c.starts[s + 1]));
    bool left_turn = false;
    count += Encloses(ring, p, left_turn) ? 1 : 0;
  }
  return count;
}

TEST_F(ShippedCoastlines, EveryRingHasWhatItEnclosesOnItsLeft) {
  int wrong = 0;
  for (std::size_t s = 0; s < Lines().SegmentCount(); ++s) {
    if (Lines().kinds[s] == ShoreKind::kBorder) continue;
    const std::vector<GeoPoint> ring(
        Lines().points.begin() + static_cast<std::ptrdiff_t>(Lines().starts[s]),
        Lines().points.begin() + static_cast<std::ptrdiff_t>(Lines().starts[s + 1]));
    bool left_turn = false;
    Encloses(ring, {0, 0}, left_turn);
    wrong += left_turn ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ShippedCoastlines, LandAndSeaLieWhereTheyShould) {
  struct Place {
    const char* name;
    GeoPoint where;
    bool land;
  };
  const Place places[] = {
      {"Madrid", {40.4, -3.7}, true},          {"Moscow", {55.75, 37.6}, true},
      {"Beijing", {39.9, 116.4}, true},        {"Chukotka, east of 180", {66.0, -172.0}, true},
      {"Sahara", {23.0, 10.0}, true},          {"Madagascar", {-19.0, 46.9}, true},
      {"Chicago", {41.9, -87.8}, true},        {"Greenland", {72.0, -40.0}, true},
      {"Brazil", {-10.0, -55.0}, true},        {"Inland of Sydney", {-33.8, 150.5}, true},
      {"New Zealand", {-43.5, 171.0}, true},   {"Antarctica", {-80.0, 0.0}, true},
      {"Mid-Atlantic", {30.0, -40.0}, false},  {"Pacific", {0.0, -140.0}, false},
      {"Indian Ocean", {-30.0, 80.0}, false},  {"Arctic Ocean", {88.0, 0.0}, false},
      {"Baltic", {58.0, 20.0}, false},         {"Mediterranean", {35.0, 18.0}, false},
      {"Hudson Bay", {60.0, -86.0}, false},    {"Caspian Sea", {42.0, 51.0}, false},
      {"Lake Michigan", {44.0, -87.0}, false}, {"Lake Victoria", {-1.0, 33.0}, false},
  };
  for (const Place& p : places) {
    EXPECT_EQ(EnclosingShores(Lines(), p.where) % 2 == 1, p.land) << p.name;
  }
}

std::string LittleEndian(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A file of one segment of `n` points of `kind` going north from (first_lon, first_lat) in steps
// of a degree, and `lon_step` units east.
std::string OneSegmentFile(std::uint32_t declared_points, std::uint32_t n, std::uint32_t first_lat,
                           std::uint32_t version = 2, std::uint32_t kind = 5,
                           std::int32_t first_lon = 0, std::int16_t lon_step = 0) {
  std::string f = "BRXCOAST" + LittleEndian(version, 4) + LittleEndian(10000, 4) +
                  LittleEndian(1, 4) + LittleEndian(declared_points, 4);
  f += LittleEndian(n, 4) + LittleEndian(kind, 4) +
       LittleEndian(static_cast<std::uint32_t>(first_lon), 4) + LittleEndian(first_lat, 4);
  for (std::uint32_t i = 1; i < n; ++i) {
    f += LittleEndian(static_cast<std::uint16_t>(lon_step), 2) + LittleEndian(10000, 2);
  }
  return f;
}

TEST(CoastlineFile, ReadsAWholeFileAndRefusesADamagedOne) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  dir.Write("good.bin", OneSegmentFile(3, 3, 0));
  std::string error;
  const std::optional<Coastlines> good = LoadCoastlines(dir.File("good.bin"), error);
  ASSERT_TRUE(good.has_value()) << error;
  ASSERT_EQ(good->SegmentCount(), 1u);
  EXPECT_DOUBLE_EQ(good->points[2].lat_deg, 2.0);
  EXPECT_EQ(good->kinds[0], ShoreKind::kBorder);

  // A lake ring that steps east across 180 degrees comes in again at 180 W.
  dir.Write("across.bin", OneSegmentFile(3, 3, 0, 2, 2, 1795000, 10000));
  const std::optional<Coastlines> across = LoadCoastlines(dir.File("across.bin"), error);
  ASSERT_TRUE(across.has_value()) << error;
  EXPECT_EQ(across->kinds[0], ShoreKind::kLake);
  EXPECT_DOUBLE_EQ(across->points[1].lon_deg, -179.5);
  EXPECT_DOUBLE_EQ(across->points[2].lon_deg, -178.5);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string whole = OneSegmentFile(3, 3, 0);
  const Case damaged[] = {
      {"empty", ""},
      {"other magic", "BRXCOASX" + whole.substr(8)},
      {"the first version", OneSegmentFile(3, 3, 0, 1)},
      {"an unknown kind", OneSegmentFile(3, 3, 0, 2, 6)},
      {"no kind", OneSegmentFile(3, 3, 0, 2, 0)},
      {"a ring of two points", OneSegmentFile(2, 2, 0, 2, 1)},
      {"cut short", whole.substr(0, whole.size() - 1)},
      {"a byte too many", whole + "x"},
      {"more points declared than the file holds", OneSegmentFile(4000000000u, 3, 0)},
      {"fewer points declared than the segment has", OneSegmentFile(2, 3, 0)},
      {"a segment of one point", OneSegmentFile(1, 1, 0)},
      {"a latitude past the pole", OneSegmentFile(3, 3, 890000)},
  };
  for (const Case& c : damaged) {
    dir.Write("bad.bin", c.bytes);
    error.clear();
    EXPECT_FALSE(LoadCoastlines(dir.File("bad.bin"), error).has_value()) << c.name;
    EXPECT_NE(error.find("damaged"), std::string::npos) << c.name << ": " << error;
  }
  error.clear();
  EXPECT_FALSE(LoadCoastlines(dir.File("missing.bin"), error).has_value());
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace brelix::map
