// The map's land and sea held against an independent land mask: maps from centres drawn from a
// fixed seed, as PNG files and as PDF pages that pdftoppm draws, are read back at the pixels
// whose 7 by 7 neighbourhood is all land or all sea; each such pixel is turned back into a
// latitude and longitude and asked of gmt's `gmt select -N` on the same low-resolution GSHHG
// shorelines that the coastline file is made from. A ring filled on the wrong side turns a whole
// map or half of it; where the two put a coast a little apart, only a few points differ.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/map/azimuthal_projection.h"
#include "commands/map/coastline_file.h"
#include "commands/map/disc_path.h"
#include "commands/map/map_file.h"
#include "commands/map/map_layout.h"
#include "commands/map/map_palette.h"
#include "commands/map/map_picture.h"
#include "tests/support/temp_dir.h"

namespace brelix::map {
namespace {

const std::string kSource = BRELIX_SOURCE_DIR;
constexpr double kRadPerDeg = kPi / 180;
// Small maps, yet with room between the lines for 7 by 7 pixels of land or sea.
constexpr int kSmallest_px = 300;
constexpr int kSizeSpread_px = 180;
constexpr int kWorkers = 4;         // processes drawing maps, and gmt runs, at once
constexpr int kPointsPerMap = 300;  // at most, spread over the disc
constexpr int kFewestPoints = 100;  // a map with fewer tells too little
constexpr double kLeastAgreement = 0.98;
// A point to a pixel: the disc on the page is about 400 pixels across.
constexpr int kPdfDotsPerInch = 72;

// The maps: three centres that once came out wrong (a sliver of the Red Sea's coast or of Torres
// Strait seemed to hold the antipode, and so did lakes by Berlin, each at some sizes only), at
// a small size and the default one, then centres uniform on the sphere from a fixed seed, each
// at a size of its own, since which rings come to nothing depends on it. mt19937's words are the
// same everywhere, where the standard library's distributions are not.
std::vector<MapRequest> Maps(int random_ones) {
  std::vector<MapRequest> maps;
  const auto add = [&](GeoPoint centre, int size_px) {
    maps.emplace_back();
    maps.back().from = {Position{centre.lat_deg, centre.lon_deg}, "X", "X"};
    maps.back().size_px = size_px;
  };
  for (const GeoPoint centre : {GeoPoint{-20, -140}, GeoPoint{-52.52, -166.6}, GeoPoint{12, -38}}) {
    add(centre, kSmallest_px + kSizeSpread_px);
    add(centre, MapRequest{}.size_px);
  }
  std::mt19937 words(20260103);
  const auto unit = [&] { return words() / 4294967296.0; };
  for (int i = 0; i < random_ones; ++i) {
    const double lat = std::asin(2 * unit() - 1) / kRadPerDeg, lon = 360 * unit() - 180;
    const int size_px = kSmallest_px + static_cast<int>(words() % (kSizeSpread_px + 1));
    add({std::round(lat * 1e4) / 1e4, std::round(lon * 1e4) / 1e4}, size_px);
  }
  return maps;
}

std::uint32_t Rgb(MapColour c) {
  const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
}

// The point of the sphere at the disc point (x, y) (radii; x east, y north) round `centre`,
// worked out with vectors rather than the map's own formulas: the distance r * pi along the
// heading atan2(x, y).
GeoPoint FromDisc(GeoPoint centre, double x, double y) {
  const double c = std::hypot(x, y) * kPi, heading = std::atan2(x, y);
  const double lat = centre.lat_deg * kRadPerDeg, lon = centre.lon_deg * kRadPerDeg;
  // The centre, and the unit vectors north and east of it.
  const double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                        std::sin(lat)};
  const double north[3] = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon),
                           std::cos(lat)};
  const double east[3] = {-std::sin(lon), std::cos(lon), 0};
  double p[3];
  for (int k = 0; k < 3; ++k) {
    p[k] = std::cos(c) * up[k] +
           std::sin(c) * (std::cos(heading) * north[k] + std::sin(heading) * east[k]);
  }
  return {std::atan2(p[2], std::hypot(p[0], p[1])) / kRadPerDeg,
          std::atan2(p[1], p[0]) / kRadPerDeg};
}

struct Sample {
  GeoPoint where;
  bool land = false;
};

// Where a map's disc lies on the picture that was read back: the picture's pixels to the map's
// own (a PDF page scales and moves the map), and the disc in the map's pixels.
struct Placement {
  double scale = 1, left = 0, top = 0;
  double centre_x = 0, centre_y = 0, radius = 0;
};

// Up to kPointsPerMap pixels of the picture, spread evenly over the disc, whose 7 by 7
// neighbourhoods are all land or all sea.
std::vector<Sample> SampleMap(cairo_surface_t* image, GeoPoint centre, const Placement& at) {
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const auto pixel = [&](int x, int y) {
    std::uint32_t word;
    std::memcpy(&word, data + y * stride + 4 * x, sizeof word);
    return word & 0xFFFFFF;
  };
  const std::uint32_t land = Rgb(kScreenPalette.land), sea = Rgb(kScreenPalette.sea);
  std::vector<Sample> all;
  for (int y = 3; y + 3 < h; y += 2) {
    for (int x = 3; x + 3 < w; x += 2) {
      const double map_x = (x + 0.5) / at.scale - at.left, map_y = (y + 0.5) / at.scale - at.top;
      const double dx = (map_x - at.centre_x) / at.radius, dy = (at.centre_y - map_y) / at.radius;
      if (std::hypot(dx, dy) > 0.99) continue;
      const std::uint32_t first = pixel(x, y);
      if (first != land && first != sea) continue;
      bool uniform = true;
      for (int j = -3; j <= 3 && uniform; ++j) {
        for (int i = -3; i <= 3 && uniform; ++i) uniform = pixel(x + i, y + j) == first;
      }
      if (uniform) all.push_back({FromDisc(centre, dx, dy), first == land});
    }
  }
  std::vector<Sample> chosen;
  const std::size_t stride_of_choice = all.size() / kPointsPerMap + 1;
  for (std::size_t i = 0; i < all.size(); i += stride_of_choice) chosen.push_back(all[i]);
  return chosen;
}

bool Runs(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// gmt's commands run in `dir` with their home, user and scratch folders there too.
std::string InDir(const test_support::TempDir& dir, const std::string& command) {
  const std::string d = "'" + dir.path() + "'";
  return "cd " + d + " && export HOME=" + d + " GMT_USERDIR=" + d + " GMT_TMPDIR=" + d + " && " +
         command;
}

// Why the land mask cannot be asked here, or nothing: gmt and its GSHHG data must tell Berlin
// from Point Nemo.
std::optional<std::string> WhyNoLandMask(const test_support::TempDir& dir) {
  if (!Runs("command -v gmt")) return "gmt is not installed (Debian's gmt)";
  dir.Write("probe.txt", "13.4 52.5 1\n-123.39 -48.88 2\n");
  const std::string command = InDir(dir, "gmt select probe.txt -Dl -Ns/k > probe.out 2>&1");
  if (std::system(command.c_str()) != 0 || dir.Read("probe.out").find("13.4") != 0 ||
      dir.Read("probe.out").find("-123.39") != std::string::npos) {
    return "gmt has no low-resolution GSHHG shorelines (Debian's gmt-gshhg-low): " +
           dir.Read("probe.out").substr(0, 200);
  }
  return std::nullopt;
}

// Runs `job(i)` for i in [0, count) in kWorkers processes; false when one failed.
template <typename Job>
bool InWorkers(int count, Job job) {
  std::vector<pid_t> workers;
  for (int k = 0; k < kWorkers; ++k) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      bool ok = true;
      for (int i = k; i < count; i += kWorkers) ok = job(i) && ok;
      _exit(ok ? 0 : 1);
    }
    workers.push_back(pid);
  }
  bool ok = true;
  for (const pid_t pid : workers) {
    int status = 0;
    ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok;
}

// Which samples gmt calls land, asked in kWorkers runs at once; nothing when gmt failed.
std::optional<std::vector<bool>> AskGmt(const test_support::TempDir& dir,
                                        const std::vector<GeoPoint>& points) {
  std::string script;
  for (int k = 0; k < kWorkers; ++k) {
    std::ostringstream text;
    text.precision(10);
    for (std::size_t i = k; i < points.size(); i += kWorkers) {
      text << points[i].lon_deg << ' ' << points[i].lat_deg << ' ' << i << '\n';
    }
    const std::string name = "points" + std::to_string(k);
    dir.Write(name + ".txt", text.str());
    script += "{ gmt select " + name + ".txt -Dl -Ns/k -fg > " + name + ".land 2>" + name +
              ".err && echo ok > " + name + ".done; } & ";
  }
  if (std::system(InDir(dir, "{ " + script + "wait; }").c_str()) != 0) return std::nullopt;
  std::vector<bool> land(points.size(), false);
  for (int k = 0; k < kWorkers; ++k) {
    const std::string name = "points" + std::to_string(k);
    if (dir.Read(name + ".done") != "ok\n") {
      ADD_FAILURE() << "gmt select: " << dir.Read(name + ".err");
      return std::nullopt;
    }
    std::istringstream lines(dir.Read(name + ".land"));
    double lon, lat;
    std::size_t index;
    while (lines >> lon >> lat >> index) {
      if (index < land.size()) land[index] = true;
    }
  }
  return land;
}

Placement DiscOf(const MapRequest& request) {
  const MapLayout layout = MeasuredMapLayout(request);
  Placement at;
  at.centre_x = layout.centre_x;
  at.centre_y = layout.centre_y;
  at.radius = layout.radius;
  return at;
}

// Each map's samples against gmt: every map must agree at kLeastAgreement of its points. The
// figures over all maps go to the test's output.
void ExpectAgreement(const test_support::TempDir& dir, const std::vector<MapRequest>& maps,
                     const std::vector<std::vector<Sample>>& samples, const char* what) {
  std::vector<GeoPoint> points;
  for (const std::vector<Sample>& map : samples) {
    for (const Sample& s : map) points.push_back(s.where);
  }
  const std::optional<std::vector<bool>> gmt_land = AskGmt(dir, points);
  ASSERT_TRUE(gmt_land.has_value());
  std::vector<double> agreements;
  std::size_t next = 0;
  for (std::size_t m = 0; m < samples.size(); ++m) {
    int agree = 0, land = 0;
    for (const Sample& s : samples[m]) {
      agree += s.land == (*gmt_land)[next++] ? 1 : 0;
      land += s.land ? 1 : 0;
    }
    const int n = static_cast<int>(samples[m].size());
    const double agreement = n > 0 ? double(agree) / n : 0;
    agreements.push_back(agreement);
    const GeoPoint centre = GeoPointOf(maps[m].from.where);
    EXPECT_GE(n, kFewestPoints) << what << " centred on " << centre.lat_deg << "," << centre.lon_deg
                                << ": too few clear pixels";
    EXPECT_GE(agreement, kLeastAgreement)
        << what << " centred on " << centre.lat_deg << "," << centre.lon_deg << ": " << agree
        << " of " << n << " points agree with gmt (" << land << " land on the map)";
  }
  std::sort(agreements.begin(), agreements.end());
  std::printf("%s: %zu maps, %zu points; agreement with gmt min %.4f, median %.4f\n", what,
              samples.size(), points.size(), agreements.front(), agreements[agreements.size() / 2]);
}

std::optional<Coastlines> LoadOurCoastlines() {
  std::string error;
  std::optional<Coastlines> coastlines =
      LoadCoastlines(kSource + "/data/coastlines/coastlines.bin", error);
  EXPECT_TRUE(coastlines.has_value()) << error;
  return coastlines;
}

TEST(MapLandMask, PngMapsFromRandomCentresAgreeWithGmt) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  if (const std::optional<std::string> why = WhyNoLandMask(dir)) GTEST_SKIP() << *why;
  const std::optional<Coastlines> coastlines = LoadOurCoastlines();
  ASSERT_TRUE(coastlines.has_value());
  const std::vector<MapRequest> maps = Maps(200);
  const auto file = [&](std::size_t i) { return dir.File("map" + std::to_string(i) + ".png"); };
  ASSERT_TRUE(InWorkers(static_cast<int>(maps.size()), [&](int i) {
    std::string error;
    const bool ok = WriteMapFile(file(i), maps[i], *coastlines, error);
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok;
  }));
  std::vector<std::vector<Sample>> samples;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(file(i).c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << file(i);
    samples.push_back(SampleMap(image, GeoPointOf(maps[i].from.where), DiscOf(maps[i])));
    cairo_surface_destroy(image);
  }
  ExpectAgreement(dir, maps, samples, "PNG");
}

TEST(MapLandMask, PdfMapsFromRandomCentresAgreeWithGmt) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  if (!Runs("pdftoppm -v")) GTEST_SKIP() << "pdftoppm is not installed (Debian's poppler-utils)";
  if (const std::optional<std::string> why = WhyNoLandMask(dir)) GTEST_SKIP() << *why;
  const std::optional<Coastlines> coastlines = LoadOurCoastlines();
  ASSERT_TRUE(coastlines.has_value());
  const std::vector<MapRequest> maps = Maps(14);  // 20 with the three fixed centres' six
  const auto file = [&](std::size_t i) { return dir.File("page" + std::to_string(i)); };
  ASSERT_TRUE(InWorkers(static_cast<int>(maps.size()), [&](int i) {
    std::string error;
    if (!WriteMapFile(file(i) + ".pdf", maps[i], *coastlines, error, kA4)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    const std::string command = "pdftoppm -r " + std::to_string(kPdfDotsPerInch) +
                                " -png -singlefile '" + file(i) + ".pdf' '" + file(i) + "'";
    return std::system(command.c_str()) == 0;
  }));
  std::vector<std::vector<Sample>> samples;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    cairo_surface_t* image = cairo_image_surface_create_from_png((file(i) + ".png").c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << file(i);
    const MapRequest& request = maps[i];
    const PageFit fit = FitOnPage(MapPictureSize(request), kA4);
    Placement at = DiscOf(request);
    // A page pixel is 72 / dpi points; a map pixel is fit.scale points.
    at.scale = fit.scale * kPdfDotsPerInch / 72.0;
    at.left = fit.left_pt / fit.scale;
    at.top = fit.top_pt / fit.scale;
    samples.push_back(SampleMap(image, GeoPointOf(maps[i].from.where), at));
    cairo_surface_destroy(image);
  }
  ExpectAgreement(dir, maps, samples, "PDF");
}

// A cross-section of a strait of the Canadian Arctic: its middle and the heading across it.
struct Strait {
  const char* name;
  GeoPoint middle;
  double across_deg;
};
// Channels 20 to 140 km wide (1.5 to 10 pixels at 4096); gmt's land mask says where their
// water is along each cross-section.
constexpr Strait kArcticStraits[] = {
    {"Lancaster Sound", {74.2, -84}, 0},        {"Barrow Strait", {74.3, -94.5}, 0},
    {"Prince Regent Inlet", {72.5, -90.5}, 90}, {"Peel Sound", {73.0, -96.5}, 90},
    {"Wellington Channel", {75.3, -92.8}, 90},  {"Jones Sound", {76.0, -85}, 0},
    {"Kane Basin", {79.5, -71}, 120},           {"Kennedy Channel", {80.9, -66.5}, 120},
    {"Smith Sound", {78.3, -73.5}, 90},         {"Dolphin and Union Strait", {69.1, -114.5}, 20},
    {"Franklin Strait", {71.6, -96.5}, 90},     {"Fury and Hecla Strait", {69.85, -83.8}, 0},
    {"Penny Strait", {76.5, -97.5}, 90},        {"Jones Sound's mouth", {76.0, -80.5}, 0},
};
constexpr double kCrossStep_km = 2.5;  // a fifth of a pixel at 4096
constexpr int kCrossSteps = 40;        // each way: 100 km
constexpr double kEarthRadius_km = 6371;

// The pixel of `where` on a map centred on `centre`: its distance and heading from the centre,
// by vectors, put on the disc.
PixelPoint PixelOf(GeoPoint centre, GeoPoint where, const Placement& at) {
  const auto unit = [](GeoPoint g) {
    const double lat = g.lat_deg * kRadPerDeg, lon = g.lon_deg * kRadPerDeg;
    return std::array<double, 3>{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                                 std::sin(lat)};
  };
  const std::array<double, 3> c = unit(centre), p = unit(where);
  const double lat = centre.lat_deg * kRadPerDeg, lon = centre.lon_deg * kRadPerDeg;
  const double north[3] = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon),
                           std::cos(lat)};
  const double east[3] = {-std::sin(lon), std::cos(lon), 0};
  double up = 0, n = 0, e = 0;
  for (int k = 0; k < 3; ++k) {
    up += c[k] * p[k];
    n += north[k] * p[k];
    e += east[k] * p[k];
  }
  const double r = std::atan2(std::hypot(n, e), up) / kPi, heading = std::atan2(e, n);
  return {at.centre_x + r * std::sin(heading) * at.radius,
          at.centre_y - r * std::cos(heading) * at.radius};
}

// At 4096 pixels the Canadian Arctic is drawn at about 14 km a pixel, and its channels are a few
// pixels wide: the coasts' outlines must not close them. Across each strait, the points that
// gmt calls water with water for a pixel either side must be water on the map (what lies under
// a text or the centre's marker aside); a coast drawn into the water by half its width fills
// the narrow ones, and an island swells into a blob. The centre is in the Beaufort Sea, so that
// the archipelago lies large and clear of the centre's marker and label (which at 75 N 90 W
// would cover its middle).
TEST(MapLandMask, ArcticStraitsStayWaterAtTheLargestSize) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  if (const std::optional<std::string> why = WhyNoLandMask(dir)) GTEST_SKIP() << *why;
  const std::optional<Coastlines> coastlines = LoadOurCoastlines();
  ASSERT_TRUE(coastlines.has_value());
  MapRequest request;
  const GeoPoint centre{70, -130};
  request.from = {Position{centre.lat_deg, centre.lon_deg}, "X", "X"};
  request.size_px = kMaximumSize_px;
  const PictureSize size = MapPictureSize(request);
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
  cairo_t* cr = cairo_create(image);
  const DrawnLabels drawn = DrawMap(cr, request, *coastlines);
  cairo_destroy(cr);
  cairo_surface_flush(image);
  const Placement at = DiscOf(request);
  const MapSizes sizes = MeasuredMapLayout(request).sizes;
  const double km_per_px = kPi * kEarthRadius_km / at.radius;
  const int clear_steps = static_cast<int>(std::ceil(km_per_px / kCrossStep_km));

  std::vector<GeoPoint> points;
  for (const Strait& strait : kArcticStraits) {
    for (int k = -kCrossSteps; k <= kCrossSteps; ++k) {
      points.push_back(
          PointAlong(strait.middle, strait.across_deg, k * kCrossStep_km / kEarthRadius_km));
    }
  }
  const std::optional<std::vector<bool>> gmt_land = AskGmt(dir, points);
  ASSERT_TRUE(gmt_land.has_value());

  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Water on the map: the sea's blue, under a faint line or not; land, coast and halo are not.
  const auto water_at = [&](PixelPoint p) {
    std::uint32_t word;
    std::memcpy(&word, data + static_cast<int>(p.y) * stride + 4 * static_cast<int>(p.x),
                sizeof word);
    const int red = (word >> 16) & 0xFF, blue = word & 0xFF;
    return blue - red > 60;
  };
  const auto hidden = [&](PixelPoint p) {
    const double pad = sizes.halo_width;
    for (const Box& b : drawn.boxes) {
      if (p.x > b.left - pad && p.x < b.right + pad && p.y > b.top - pad && p.y < b.bottom + pad)
        return true;
    }
    return std::hypot(p.x - at.centre_x, p.y - at.centre_y) < sizes.marker_radius + pad;
  };
  int clear = 0, filled = 0, straits_seen = 0;
  std::string worst = "none";
  double worst_share = 0;
  for (std::size_t s = 0; s < std::size(kArcticStraits); ++s) {
    const std::size_t first = s * (2 * kCrossSteps + 1);
    int strait_clear = 0, strait_filled = 0;
    for (int k = clear_steps; k + clear_steps < 2 * kCrossSteps + 1; ++k) {
      bool open_water = true;
      for (int j = -clear_steps; j <= clear_steps && open_water; ++j)
        open_water = !(*gmt_land)[first + k + j];
      const PixelPoint p = PixelOf(centre, points[first + k], at);
      if (!open_water || hidden(p)) continue;
      ++strait_clear;
      strait_filled += water_at(p) ? 0 : 1;
    }
    if (strait_clear == 0) continue;
    ++straits_seen;
    clear += strait_clear;
    filled += strait_filled;
    const double share = double(strait_filled) / strait_clear;
    if (share > worst_share) {
      worst_share = share;
      worst = kArcticStraits[s].name;
    }
  }
  cairo_surface_destroy(image);
  ASSERT_GE(straits_seen, 10) << "too few straits in sight";
  const double share = clear > 0 ? double(filled) / clear : 1;
  std::printf(
      "arctic straits at %d px (%.1f km a pixel): %d straits, %d points of open water, "
      "%.1f%% of them drawn as land (the most in %s: %.1f%%)\n",
      request.size_px, km_per_px, straits_seen, clear, 100 * share, worst.c_str(),
      100 * worst_share);
  EXPECT_LE(share, 0.02);
  EXPECT_LE(worst_share, 0.10) << worst;
}

}  // namespace
}  // namespace brelix::map
