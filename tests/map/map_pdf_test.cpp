// A PDF map read back as a reader would: pdftoppm (poppler-utils) draws its page, which must be
// an A4 or a Letter page, white round the map, with the screen's colours on it
// (--screen-palette), and the land round the antipode filling the rim as on the image.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "commands/map/coastline_file.h"
#include "commands/map/map_command.h"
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

std::uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  std::uint32_t word;
  std::memcpy(&word,
              cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x,
              sizeof word);
  return word & 0xFFFFFF;
}

TEST(MapPdf, ReadsBackAsAPageOfTheRightSize) {
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  struct Case {
    const char* paper;
    int width_px, height_px;  // at 72 dots per inch: one per point
  };
  const Case cases[] = {{"a4", 595, 842}, {"letter", 612, 792}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    const std::string pdf = dir.File(std::string(c.paper) + ".pdf");
    const std::string arguments[] = {
        "JO62QM", "FN30AS",           "QF56OD", "--time", "2026-12-22T06:00Z", "--grid", "--paper",
        c.paper,  "--screen-palette", "-o",     pdf};
    const std::vector<std::string_view> views(std::begin(arguments), std::end(arguments));
    const MapCommandResult r =
        RunMapCommand(views, {kSource + "/data/coastlines/coastlines.bin",
                              kSource + "/data/CITYDATA.TXT", kSource + "/data/country"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = dir.File(c.paper);
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + page + "'").c_str()),
              0);
    cairo_surface_t* s = cairo_image_surface_create_from_png((page + ".png").c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    EXPECT_NEAR(w, c.width_px, 1);
    EXPECT_NEAR(h, c.height_px, 1);
    EXPECT_EQ(PixelAt(s, 5, 5), 0xFFFFFFu) << "the paper's margin";
    EXPECT_EQ(PixelAt(s, w - 5, h - 5), 0xFFFFFFu) << "the paper's margin";
    // The map's page colour near the top, and somewhere on it the sea's blue and the land.
    EXPECT_NE(PixelAt(s, w / 2, 45), 0xFFFFFFu) << "the map at the top of the page";
    int sea = 0, land = 0;
    for (int y = 0; y < h; y += 2) {
      for (int x = 0; x < w; x += 2) {
        const std::uint32_t p = PixelAt(s, x, y);
        sea += p == 0x0000AAu ? 1 : 0;
        land += p == 0xB4A878u ? 1 : 0;
      }
    }
    EXPECT_GT(sea, 1000);
    EXPECT_GT(land, 1000);
    cairo_surface_destroy(s);
  }
}

// A vector map holds the antipode's ring as the image does: centred on the antipode of
// Australia, the PDF's rim is land all round and the centre sea.
TEST(MapPdf, AContinentRoundTheAntipodeFillsTheRim) {
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  MapRequest request;
  request.from = {{25.0, -46.0}, "GL75AA", "GL75AA"};
  request.size_px = 1024;
  std::string error;
  const std::optional<Coastlines> coastlines =
      LoadCoastlines(kSource + "/data/coastlines/coastlines.bin", error);
  ASSERT_TRUE(coastlines.has_value()) << error;
  ASSERT_TRUE(WriteMapFile(dir.File("m.pdf"), request, *coastlines, error, kA4)) << error;
  constexpr int kDotsPerInch = 144;
  ASSERT_EQ(std::system(("pdftoppm -r 144 -png -singlefile '" + dir.File("m.pdf") + "' '" +
                         dir.File("m") + "'")
                            .c_str()),
            0);
  cairo_surface_t* s = cairo_image_surface_create_from_png(dir.File("m.png").c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  // Where the disc lies on the page, in the page's pixels.
  const MapLayout layout = MeasuredMapLayout(request);
  const PageFit fit = FitOnPage(MapPictureSize(request), kA4);
  const double dots = kDotsPerInch / 72.0;
  const auto is_land = [&](double disc_x, double disc_y) {
    const double x = (fit.left_pt + fit.scale * (layout.centre_x + layout.radius * disc_x)) * dots;
    const double y = (fit.top_pt + fit.scale * (layout.centre_y - layout.radius * disc_y)) * dots;
    const std::uint32_t p = PixelAt(s, static_cast<int>(x), static_cast<int>(y));
    return ((p >> 16) & 0xFF) > (p & 0xFF);  // khaki, not the sea's blue
  };
  int wrong = 0;
  for (int a = 0; a < 360; a += 5) {
    const DiscPoint p = PolarToDisc(0.985 * kPi, a);
    wrong += is_land(p.x, p.y) ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0) << "rim points that are not land";
  EXPECT_FALSE(is_land(0.12, 0.05)) << "the Atlantic east of the centre";
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace brelix::map
