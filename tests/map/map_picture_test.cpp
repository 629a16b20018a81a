// Golden pictures of a few maps, compared with a tolerance for the antialiasing of another cairo
// or font version; on a mismatch the picture drawn is written beside the golden one as
// *-ACTUAL.png, and a missing golden picture is written and fails. Long names stay inside the
// picture, and the picture grows with its legend.
#include "commands/map/map_picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "commands/map/map_file.h"
#include "tests/support/temp_dir.h"

namespace brelix::map {
namespace {

const std::string kSource = BRELIX_SOURCE_DIR;
const std::string kGoldenDir = kSource + "/tests/golden";

// The share of pixels that differ by more than a faint edge may, and the mean difference.
constexpr double kMostDifferentPixels = 0.001;
constexpr int kDifferentChannel = 64;
constexpr double kMostMeanDifference = 1.0;

MapRequest BerlinMap() {
  MapRequest r;
  r.from = {{52.52, 13.405}, "JO62QM", "JO62QM"};
  r.to = {{{40.7128, -74.006}, "FN30AS", "FN30AS"},
          {{-33.8688, 151.2093}, "Sydney, Australia", "QF56OD"},
          {{-51.5, -166.0}, "AD78AM", "AD78AM"},      // 120 km from Berlin's antipode
          {{-52.52, -166.595}, "AD67QL", "AD67QL"}};  // on it: the whole rim
  r.size_px = 480;
  r.unit = DistanceUnit::kKilometres;
  return r;
}

struct Comparison {
  bool same_size = false;
  double different_share = 1;
  double mean_difference = 255;
};

Comparison Compare(cairo_surface_t* a, cairo_surface_t* b) {
  Comparison c;
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return c;
  c.same_size = true;
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  long different = 0;
  double total = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) {  // the colour bytes of a pixel word, alpha aside
        const int d = std::abs(pa[y * sa + 4 * x + k] - pb[y * sb + 4 * x + k]);
        worst = std::max(worst, d);
        total += d;
      }
      if (worst > kDifferentChannel) ++different;
    }
  }
  c.different_share = static_cast<double>(different) / (double(w) * h);
  c.mean_difference = total / (3.0 * w * h);
  return c;
}

// Berlin's map with an antipodal target; the same with the grey line and the grid; and a map
// centred on the antipode of Australia, which Australia's ring holds.
struct GoldenCase {
  const char* name;
  MapRequest request;
};

std::vector<GoldenCase> GoldenCases() {
  MapRequest grey_line = BerlinMap();
  grey_line.time_utc_s = 1797919200;  // 2026-12-22 06:00 UTC
  grey_line.grid = true;
  MapRequest antipodal;
  antipodal.from = {{25.0, -46.0}, "GL75AA", "GL75AA"};
  antipodal.to = {{{-33.8688, 151.2093}, "QF56OD", "QF56OD"}, {{51.5, -0.12}, "IO91WM", "IO91WM"}};
  antipodal.size_px = 400;
  return {{"map_berlin", BerlinMap()},
          {"map_berlin_grey_line", grey_line},
          {"map_antipode_of_australia", antipodal}};
}

TEST(MapPicture, MatchesTheGoldenPictures) {
  std::string error;
  const std::optional<Coastlines> coastlines =
      LoadCoastlines(kSource + "/data/coastlines/coastlines.bin", error);
  ASSERT_TRUE(coastlines.has_value()) << error;
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const GoldenCase& g : GoldenCases()) {
    SCOPED_TRACE(g.name);
    // An SVG first: the picture must not depend on what the process drew before it (cairo keeps
    // the fonts it resolved for the first surface it met).
    ASSERT_TRUE(WriteMapFile(dir.File("map.svg"), g.request, *coastlines, error)) << error;
    const std::string drawn = dir.File(std::string(g.name) + ".png");
    ASSERT_TRUE(WriteMapFile(drawn, g.request, *coastlines, error)) << error;

    const std::string golden = kGoldenDir + "/" + g.name + ".png";
    const std::string actual = kGoldenDir + "/" + g.name + "-ACTUAL.png";
    if (!std::filesystem::exists(golden)) {
      std::filesystem::copy_file(drawn, golden);
      ADD_FAILURE() << "no golden picture: wrote " << golden << "; look at it and commit it";
      continue;
    }
    cairo_surface_t* expected = cairo_image_surface_create_from_png(golden.c_str());
    cairo_surface_t* got = cairo_image_surface_create_from_png(drawn.c_str());
    ASSERT_EQ(cairo_surface_status(got), CAIRO_STATUS_SUCCESS);
    const Comparison c = Compare(expected, got);
    cairo_surface_destroy(expected);
    cairo_surface_destroy(got);
    const bool matches = c.same_size && c.different_share <= kMostDifferentPixels &&
                         c.mean_difference <= kMostMeanDifference;
    if (!matches) {
      std::filesystem::copy_file(drawn, actual, std::filesystem::copy_options::overwrite_existing);
    } else {
      std::filesystem::remove(actual);
    }
    EXPECT_TRUE(matches) << "the map differs from " << golden << " (same size " << c.same_size
                         << ", different pixels " << c.different_share * 100
                         << "%, mean difference " << c.mean_difference << "); see " << actual;
  }
}

// Long names shrink the title and the legend rather than run off the picture: the margins at
// both sides stay the page's own colour.
TEST(MapPicture, LongNamesStayInsideThePicture) {
  MapRequest r = BerlinMap();
  const std::string long_name = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, Wales";
  r.from.label = long_name;
  r.to[1].label = long_name;
  const PictureSize size = MapPictureSize(r);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
  cairo_t* cr = cairo_create(surface);
  DrawMap(cr, r, Coastlines{});
  ASSERT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const auto pixel = [&](int x, int y) {
    std::uint32_t word;
    std::memcpy(&word, pixels + y * stride + 4 * x, sizeof word);
    return word & 0xFFFFFF;
  };
  const std::uint32_t background = pixel(0, 0);
  const int margin_px = size.width_px / 50;
  int off = 0;
  for (int y = 0; y < size.height_px; ++y) {
    for (int x = 0; x < margin_px; ++x) {
      off += pixel(x, y) != background;
      off += pixel(size.width_px - 1 - x, y) != background;
    }
  }
  cairo_surface_destroy(surface);
  EXPECT_EQ(off, 0) << "pixels drawn in the side margins";
}

TEST(MapPicture, HeightGrowsWithTheLegend) {
  MapRequest r = BerlinMap();
  const PictureSize three = MapPictureSize(r);
  EXPECT_EQ(three.width_px, 480);
  r.to.resize(9, r.to.front());
  EXPECT_GT(MapPictureSize(r).height_px, three.height_px);
  r.to.clear();
  EXPECT_GE(MapPictureSize(r).height_px, 480 * 9 / 10);  // the disc with its bearing labels
}

}  // namespace
}  // namespace brelix::map
