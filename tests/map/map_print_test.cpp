// The map for paper: 20 targets on A4 and A3, upright and on the side, with the country file's
// prefixes. No label covers another (their boxes as the painter placed them); read back from the
// PDF in grey (pdftoppm -gray), the page is light, the map fills it and every target's legend
// swatch differs from every other's; the long paths go when asked.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/common/country_data.h"
#include "commands/map/coastline_file.h"
#include "commands/map/map_file.h"
#include "commands/map/map_layout.h"
#include "commands/map/map_picture.h"
#include "tests/support/temp_dir.h"

namespace brelix::map {
namespace {

const std::string kSource = BRELIX_SOURCE_DIR;

bool HavePdftoppm() {
  return std::system("pdftoppm -v >/dev/null 2>&1") == 0;
}

const Coastlines& Shores() {
  static const Coastlines shores = [] {
    std::string error;
    std::optional<Coastlines> c =
        LoadCoastlines(kSource + "/data/coastlines/coastlines.bin", error);
    if (!c) ADD_FAILURE() << error;
    return c ? std::move(*c) : Coastlines{};
  }();
  return shores;
}

// Twenty targets from Berlin: far ones round the rim, near ones crowding the centre.
MapRequest TwentyTargets(PaperSize paper) {
  MapRequest r;
  r.from = {{52.52, 13.405}, "JO62QM", "JO62QM"};
  const GeoPoint places[] = {{40.7, -74.0},  {-33.9, 151.2}, {35.7, 139.7}, {-1.3, 36.8},
                             {19.4, -99.1},  {-22.9, -43.2}, {28.6, 77.2},  {64.1, -21.9},
                             {-36.8, 174.8}, {51.5, -0.1},   {48.9, 2.4},   {52.2, 21.0},
                             {50.1, 14.4},   {55.7, 12.6},   {59.3, 18.1},  {47.5, 19.0},
                             {41.9, 12.5},   {40.4, -3.7},   {60.2, 24.9},  {-54.8, -68.3}};
  for (const GeoPoint& g : places) {
    const Position p{g.lat_deg, g.lon_deg};
    const std::string locator = MenuLocator(p);
    r.to.push_back({p, locator, locator});
  }
  r.size_px = 1024;
  r.print = true;
  r.page_aspect = PageAspect(paper);
  return r;
}

struct Paper {
  const char* name;
  PaperSize size;
};
const Paper kPapers[] = {{"a4", kA4},
                         {"a3", kA3},
                         {"a4 landscape", *PaperNamed("a4", true)},
                         {"a3 landscape", *PaperNamed("a3", true)},
                         {"letter", kLetter}};

std::vector<PrefixMark> ShippedPrefixes() {
  commands::CountryData countries(
      commands::CountryFileChoice{kSource + "/data/country/cty.dat", ""});
  std::vector<PrefixMark> marks;
  if (const country::CountryFile* file = countries.File()) {
    for (const country::Entity& e : file->entities) {
      if (!e.wae_only) marks.push_back({{e.latitude_deg, e.longitude_deg}, e.primary_prefix, 1});
    }
  }
  return marks;
}

TEST(MapPrint, NoLabelCoversAnother) {
  const std::vector<PrefixMark> prefixes = ShippedPrefixes();
  ASSERT_GT(prefixes.size(), 300u);
  for (const Paper& paper : kPapers) {
    for (const bool with_prefixes : {false, true}) {
      SCOPED_TRACE(std::string(paper.name) + (with_prefixes ? " with prefixes" : ""));
      MapRequest request = TwentyTargets(paper.size);
      if (with_prefixes) request.prefixes = prefixes;
      cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
      cairo_t* cr = cairo_create(surface);
      const DrawnLabels drawn = DrawMap(cr, request, Shores());
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      // The centre's label, every target's that found room, and the rings' (and the prefixes).
      ASSERT_GT(drawn.boxes.size(), with_prefixes ? 40u : 15u);
      for (std::size_t i = 0; i < drawn.boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.boxes.size(); ++j) {
          EXPECT_FALSE(drawn.boxes[i].Overlaps(drawn.boxes[j])) << "labels " << i << " and " << j;
        }
      }
      // No leader line crosses a label (a label under another's line lost a
      // letter to it).
      for (const Segment& leader : drawn.leaders) {
        int crossed = 0;
        for (const Box& box : drawn.boxes) crossed += leader.Crosses(box) ? 1 : 0;
        EXPECT_EQ(crossed, 0) << "a leader from " << leader.x0 << "," << leader.y0;
      }
      // Nor does any marker cover a label, the centre's among them (the markers of Prague,
      // Copenhagen and Warsaw crowd round Berlin's here: its label moves).
      ASSERT_EQ(drawn.markers.size(), request.to.size());
      for (std::size_t i = 0; i < drawn.boxes.size(); ++i) {
        for (std::size_t k = 0; k < drawn.markers.size(); ++k) {
          EXPECT_FALSE(drawn.boxes[i].Overlaps(drawn.markers[k]))
              << "label " << i << ", marker " << k;
        }
      }
    }
  }
}

// A page drawn in grey by pdftoppm at 100 dots an inch.
class GreyPage {
 public:
  GreyPage(const std::string& pdf, const std::string& stem) {
    const std::string command =
        "pdftoppm -r 100 -gray -png -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0) return;
    surface_ = cairo_image_surface_create_from_png((stem + ".png").c_str());
  }
  ~GreyPage() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
  }
  GreyPage(const GreyPage&) = delete;
  GreyPage& operator=(const GreyPage&) = delete;
  bool ok() const { return surface_ != nullptr && cairo_surface_status(surface_) == 0; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  // The grey at a point of the page, in points from its top left corner.
  int At(double x_pt, double y_pt) const {
    const int x = static_cast<int>(x_pt * 100 / 72), y = static_cast<int>(y_pt * 100 / 72);
    std::uint32_t word;
    std::memcpy(&word,
                cairo_image_surface_get_data(surface_) +
                    y * cairo_image_surface_get_stride(surface_) + 4 * x,
                sizeof word);
    return static_cast<int>(word & 0xFF);
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};

TEST(MapPrint, InGreyEveryTargetDiffersAndThePageIsFilled) {
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const Paper& paper : kPapers) {
    SCOPED_TRACE(paper.name);
    const MapRequest request = TwentyTargets(paper.size);
    std::string error;
    const std::string pdf = dir.File("map.pdf");
    ASSERT_TRUE(WriteMapFile(pdf, request, Shores(), error, paper.size)) << error;
    const GreyPage page(pdf, dir.File("page"));
    ASSERT_TRUE(page.ok());
    const MapLayout layout = MeasuredMapLayout(request);
    const PageFit fit = FitOnPage(MapPictureSize(request), paper.size);
    const auto x_pt = [&](double x) { return fit.left_pt + fit.scale * x; };
    const auto y_pt = [&](double y) { return fit.top_pt + fit.scale * y; };

    // Light on the whole: no dark page to print.
    double total = 0;
    int samples = 0;
    for (double y = 0; y < paper.size.height_pt - 1; y += 4) {
      for (double x = 0; x < paper.size.width_pt - 1; x += 4, ++samples) total += page.At(x, y);
    }
    EXPECT_GT(total / samples, 215) << "the page's mean grey";
    // The map as tall as the page inside its margins, and as wide.
    EXPECT_NEAR(fit.scale * layout.height, paper.size.height_pt - 72, 2);
    EXPECT_NEAR(fit.scale * layout.width, paper.size.width_pt - 72, 2);
    // The legend reaches into the bottom fifth of the page (below the disc or beside it).
    ASSERT_EQ(layout.legend.size(), request.to.size());
    EXPECT_GT(y_pt(layout.legend.back().label.y), 0.8 * paper.size.height_pt);

    // Each swatch read along its middle: where two targets share a grey, their patterns differ.
    std::vector<std::vector<int>> swatches;
    for (const LegendEntry& entry : layout.legend) {
      std::vector<int> strip;
      for (int k = 0; k < 24; ++k) {
        strip.push_back(page.At(x_pt(layout.swatch_x + layout.swatch_length * (k + 0.5) / 24),
                                y_pt(entry.swatch_y)));
      }
      swatches.push_back(strip);
    }
    for (std::size_t i = 0; i < swatches.size(); ++i) {
      for (std::size_t j = i + 1; j < swatches.size(); ++j) {
        int most = 0;
        for (std::size_t k = 0; k < swatches[i].size(); ++k) {
          most = std::max(most, std::abs(swatches[i][k] - swatches[j][k]));
        }
        EXPECT_GE(most, 12) << "targets " << i + 1 << " and " << j + 1 << " look the same";
      }
    }
  }
}

// Without the long paths the way out from the centre opposite a target is bare; with them it
// is drawn, dashed or (more of it) solid.
TEST(MapPrint, TheLongPathsAsAsked) {
  MapRequest request;
  request.from = {{52.52, 13.405}, "JO62QM", "JO62QM"};
  request.to = {{{-33.87, 151.21}, "QF56OD", "QF56OD"}};  // short path 65 degrees, long 245
  request.size_px = 600;
  request.print = true;
  const auto drawn_at = [&](LongPathStyle style) {
    request.long_path = style;
    const PictureSize size = MapPictureSize(request);
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
    cairo_t* cr = cairo_create(s);
    DrawMap(cr, request, Coastlines{});
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const MapLayout l = MeasuredMapLayout(request);
    // The dark pixels on the long path's line, a third of the way to the rim (between the
    // rings, which like the graticule are drawn lighter).
    const PolarPoint toward =
        PolarFrom(GeoPointOf(request.from.where), GeoPointOf(request.to[0].where));
    const double a = (toward.azimuth_deg + 180) * kPi / 180;
    int dark = 0;
    for (double along = 0.32; along <= 0.38; along += 0.002) {
      const int x = static_cast<int>(l.centre_x + along * l.radius * std::sin(a));
      const int y = static_cast<int>(l.centre_y - along * l.radius * std::cos(a));
      std::uint32_t word;
      std::memcpy(&word,
                  cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x,
                  sizeof word);
      dark += ((word >> 8) & 0xFF) < 150 ? 1 : 0;
    }
    cairo_surface_destroy(s);
    return dark;
  };
  EXPECT_EQ(drawn_at(LongPathStyle::kNone), 0);
  EXPECT_GT(drawn_at(LongPathStyle::kDashed), 5);
  EXPECT_GT(drawn_at(LongPathStyle::kSolid), 15);
}

}  // namespace
}  // namespace brelix::map
