// What the map shows, read from its pixels: places that must come out land or water from three
// centres (one the antipode of a continent, whose ring then holds the antipode and fills the rim),
// the night side at known times, and the legend's swatches in the targets' own, distinct
// colours.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "commands/map/coastline_file.h"
#include "commands/map/map_layout.h"
#include "commands/map/map_palette.h"
#include "commands/map/map_picture.h"
#include "commands/map/sun_position.h"

namespace brelix::map {
namespace {

const std::string kSource = BRELIX_SOURCE_DIR;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// One map drawn into memory, with its layout for finding places on it.
class DrawnMap {
 public:
  DrawnMap(const MapRequest& request, const Coastlines& coastlines)
      : projection_(GeoPointOf(request.from.where)) {
    const PictureSize size = MapPictureSize(request);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
    cairo_t* cr = cairo_create(surface_);
    SetMapFontOptions(cr);
    layout_ = LayOutMap(cr, request);
    DrawMap(cr, request, coastlines);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  ~DrawnMap() { cairo_surface_destroy(surface_); }
  DrawnMap(const DrawnMap&) = delete;
  DrawnMap& operator=(const DrawnMap&) = delete;

  const MapLayout& Layout() const { return layout_; }

  Rgb At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    std::uint32_t word;
    std::memcpy(&word, data + y * cairo_image_surface_get_stride(surface_) + 4 * x, sizeof word);
    return {static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
            static_cast<int>(word & 0xFF)};
  }

  // Water or land by the most of a 5 by 5 patch: water is blue above all, land is not (the
  // faint lines over either keep their ground's character).
  bool IsWater(DiscPoint p) const {
    const int cx = static_cast<int>(std::lround(layout_.centre_x + layout_.radius * p.x));
    const int cy = static_cast<int>(std::lround(layout_.centre_y - layout_.radius * p.y));
    int water = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const Rgb c = At(cx + dx, cy + dy);
        water += c.b > c.r + 40 ? 1 : 0;
      }
    }
    return water > 12;
  }
  bool IsWater(GeoPoint p) const { return IsWater(projection_.Project(p)); }

  // The mean of red, green and blue over a 5 by 5 patch round `p`.
  double BrightnessAt(GeoPoint p) const {
    const DiscPoint d = projection_.Project(p);
    const int cx = static_cast<int>(std::lround(layout_.centre_x + layout_.radius * d.x));
    const int cy = static_cast<int>(std::lround(layout_.centre_y - layout_.radius * d.y));
    double total = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const Rgb c = At(cx + dx, cy + dy);
        total += c.r + c.g + c.b;
      }
    }
    return total / 25;
  }

 private:
  AzimuthalProjection projection_;
  cairo_surface_t* surface_;
  MapLayout layout_;
};

class MapPixels : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    coastlines_ = new std::optional<Coastlines>(
        LoadCoastlines(kSource + "/data/coastlines/coastlines.bin", error));
    ASSERT_TRUE(coastlines_->has_value()) << error;
  }
  static void TearDownTestSuite() { delete coastlines_; }
  static const Coastlines& Shores() { return **coastlines_; }
  static std::optional<Coastlines>* coastlines_;
};
std::optional<Coastlines>* MapPixels::coastlines_ = nullptr;

MapRequest CentredOn(GeoPoint centre, int size_px) {
  MapRequest r;
  r.from = {Position{centre.lat_deg, centre.lon_deg}, "X", "X"};
  r.size_px = size_px;
  return r;
}

TEST_F(MapPixels, LandAndWaterFromThreeCentres) {
  struct Place {
    const char* name;
    GeoPoint where;
    bool water;
  };
  const Place places[] = {
      {"the middle of the Sahara", {23.0, 13.0}, false},
      {"the middle of Australia", {-24.0, 133.0}, false},
      {"the middle of the Atlantic", {30.0, -40.0}, true},
      {"the South Atlantic", {-30.0, -15.0}, true},
      {"Lake Victoria", {-1.25, 33.0}, true},
      {"Antarctica", {-80.0, 0.0}, false},
      {"Siberia", {62.0, 100.0}, false},
      {"the Caspian Sea", {42.0, 51.0}, true},
  };
  struct Centre {
    const char* name;
    GeoPoint where;
    bool rim_is_water;  // the antipode's side
  };
  const Centre centres[] = {
      {"Berlin", {52.52, 13.40}, true},  // the antipode is at sea off New Zealand
      {"the antipode of Australia", {25.0, -46.0}, false},  // Australia holds the antipode
      {"the North Pole", {90.0, 0.0}, false},               // Antarctica holds the South Pole
  };
  for (const Centre& c : centres) {
    const DrawnMap map(CentredOn(c.where, 2048), Shores());
    for (const Place& p : places) {
      EXPECT_EQ(map.IsWater(p.where), p.water) << p.name << " from " << c.name;
    }
    // All along the rim, just inside it.
    int wrong = 0;
    for (int a = 0; a < 360; a += 5) {
      wrong += map.IsWater(PolarToDisc(0.985 * kPi, a)) != c.rim_is_water ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0) << "along the rim from " << c.name;
  }
}

TEST_F(MapPixels, TheNightSideAtKnownTimes) {
  struct Moment {
    const char* name;
    std::int64_t unix_time_s;
    GeoPoint where;
    bool night;
  };
  const Moment moments[] = {
      // 2026-12-21 12:00 UTC: noon in Madrid, 21:00 in Nagano, 23:00 inland of Sydney, 02:00 in
      // the mid-Pacific (places away from any coast, where the land or sea is the same for a
      // few pixels round).
      {"Madrid at noon", 1797854400, {40.4, -3.7}, false},
      {"the Kalahari at 13:30", 1797854400, {-23.0, 22.0}, false},
      {"Nagano at 21:00", 1797854400, {36.6, 138.2}, true},
      {"New South Wales at 23:00", 1797854400, {-32.0, 147.0}, true},
      {"the mid-Pacific at 02:00", 1797854400, {15.0, -150.0}, true},
      {"the Antarctic in midsummer", 1797854400, {-80.0, 100.0}, false},
      // 2026-06-21 00:00 UTC: midnight in London, 20:00 in New York, 09:00 in Tokyo.
      {"London at midnight", 1782000000, {51.5, -0.1}, true},
      {"New York at 20:00, before sunset", 1782000000, {40.7, -74.0}, false},
      {"Tokyo at 09:00", 1782000000, {35.7, 139.7}, false},
      {"the Arctic in midsummer", 1782000000, {75.0, 40.0}, false},
  };
  for (const Moment& m : moments) {
    const double altitude = SunAltitude_deg(SubsolarPoint(m.unix_time_s), m.where);
    EXPECT_EQ(altitude < -6, m.night) << m.name << ": the Sun at " << altitude << " degrees";
  }
  // The picture: shaded at night, as without --time by day. (The two disc lie a fraction of a
  // pixel apart, as the title with the time takes more room: the faint lines may differ.)
  MapRequest plain = CentredOn({20.0, 20.0}, 1024);
  MapRequest timed = plain;
  timed.time_utc_s = 1797854400;
  const DrawnMap day_map(plain, Shores()), night_map(timed, Shores());
  for (const Moment& m : moments) {
    if (m.unix_time_s != 1797854400) continue;
    const double darker = day_map.BrightnessAt(m.where) - night_map.BrightnessAt(m.where);
    if (m.night) {
      EXPECT_GT(darker, 60) << m.name;
    } else {
      EXPECT_LT(std::fabs(darker), 12) << m.name;
    }
  }
}

TEST_F(MapPixels, EachTargetHasItsOwnColourInTheLegend) {
  MapRequest r = CentredOn({52.52, 13.40}, 800);
  const Position places[] = {{40.7, -74.0}, {-33.9, 151.2}, {35.7, 139.7},
                             {-1.3, 36.8},  {19.4, -99.1},  {-22.9, -43.2},
                             {28.6, 77.2},  {64.1, -21.9},  {-36.8, 174.8}};
  for (const Position& p : places) r.to.push_back({p, "T", "T"});
  const DrawnMap map(r, Shores());
  const MapLayout& l = map.Layout();
  ASSERT_EQ(l.legend.size(), r.to.size());
  std::vector<Rgb> swatches;
  for (std::size_t i = 0; i < l.legend.size(); ++i) {
    const Rgb c = map.At(static_cast<int>(l.swatch_x + l.sizes.swatch_length / 2),
                         static_cast<int>(std::lround(l.legend[i].swatch_y)));
    const MapColour want = TargetColour(i);
    EXPECT_NEAR(c.r, want.red * 255, 12) << "swatch " << i;
    EXPECT_NEAR(c.g, want.green * 255, 12) << "swatch " << i;
    EXPECT_NEAR(c.b, want.blue * 255, 12) << "swatch " << i;
    swatches.push_back(c);
  }
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    for (std::size_t j = i + 1; j < swatches.size(); ++j) {
      const double d = std::hypot(swatches[i].r - swatches[j].r, swatches[i].g - swatches[j].g,
                                  swatches[i].b - swatches[j].b);
      EXPECT_GT(d, 40) << "swatches " << i << " and " << j;
    }
  }
}

// A log's QSOs: a dot of its band's colour at each other station, and the band's swatch in the
// legend of the same colour, every band its own.
TEST_F(MapPixels, LogQsosInTheirBandsColours) {
  MapRequest r = CentredOn({52.52, 13.40}, 800);
  r.log_name = "test.adi";
  r.log_bands = {{"40m", 1, 0}, {"20m", 1, 0}, {"2m", 1, 0}};
  const GeoPoint seas[] = {{30, -40}, {-30, 80}, {0, -140}};
  for (std::size_t i = 0; i < 3; ++i) r.log_qsos.push_back({seas[i], i});
  const DrawnMap map(r, Shores());
  const MapLayout& l = map.Layout();
  const AzimuthalProjection projection(GeoPointOf(r.from.where));
  ASSERT_EQ(l.band_legend.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const MapColour want = BandColour(i);
    const DiscPoint d = projection.Project(seas[i]);
    const Rgb dot = map.At(static_cast<int>(std::lround(l.centre_x + l.radius * d.x)),
                           static_cast<int>(std::lround(l.centre_y - l.radius * d.y)));
    const Rgb swatch = map.At(static_cast<int>(std::lround(l.swatch_x + 2 * l.sizes.swatch_length)),
                              static_cast<int>(std::lround(l.band_legend[i].swatch_y)));
    for (const Rgb& c : {dot, swatch}) {
      EXPECT_NEAR(c.r, want.red * 255, 12);
      EXPECT_NEAR(c.g, want.green * 255, 12);
      EXPECT_NEAR(c.b, want.blue * 255, 12);
    }
    EXPECT_EQ(l.band_legend[i].label.text, r.log_bands[i].name);
  }
}

}  // namespace
}  // namespace brelix::map
