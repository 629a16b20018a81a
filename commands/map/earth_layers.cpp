// Each ring is filled by the even-odd rule together with its level's others, which never
// overlap on the sphere; a ring that holds the antipode adds the rim, so that it fills the disc
// outside itself and still leaves room for the rings it surrounds on the disc. No fill depends
// on the way a ring turns.
#include "commands/map/earth_layers.h"

#include <cmath>
#include <utility>
#include <vector>

#include "commands/map/map_palette.h"
#include "commands/map/sun_position.h"

namespace brelix::map {
namespace {

constexpr double kRadPerDeg = kPi / 180.0;
constexpr int kGraticuleStep_deg = 30;
constexpr double kLineSample_deg = 2;
constexpr int kTwilightSteps = 12;
constexpr double kTwilight_deg = 6;  // civil twilight: the Sun up to 6 degrees below
constexpr double kCapSample_deg = 2;
constexpr double kSmallestSquare_px = 6;
// A coast line at least this wide goes on the land's side of the shore only (1700 pixels and more).
constexpr double kWidestCentredCoast_px = 1;

void SetColour(cairo_t* cr, MapColour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

void AddPoints(cairo_t* cr, const std::vector<PixelPoint>& points) {
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
}

void AddRim(const EarthCanvas& c) {
  cairo_new_sub_path(c.cr);
  cairo_arc_negative(c.cr, c.frame.centre_x, c.frame.centre_y, c.frame.radius_px, 2 * kPi, 0);
  cairo_close_path(c.cr);
}

void AddRing(const EarthCanvas& c, const DiscRing& ring) {
  AddPoints(c.cr, ring.points);
  cairo_close_path(c.cr);
  if (ring.holds_antipode) AddRim(c);
}

void AddLines(const EarthCanvas& c, const std::vector<std::vector<PixelPoint>>& pieces) {
  for (const std::vector<PixelPoint>& piece : pieces) AddPoints(c.cr, piece);
}

template <typename Each>
void ForEachSegment(const Coastlines& coastlines, Each each) {
  for (std::size_t s = 0; s < coastlines.SegmentCount(); ++s) {
    each(coastlines.kinds[s], coastlines.points.data() + coastlines.starts[s],
         coastlines.starts[s + 1] - coastlines.starts[s]);
  }
}

// Points of the open ocean, far from any shore and 108 degrees apart (Point Nemo in
// the South Pacific and the middle of the Indian Ocean): outside every shoreline's region.
constexpr OutsidePoints kOpenSea{{-48.88, -123.39}, {-20, 80}};

// The cap of angular radius `radius_deg` round `centre` as a ring.
std::vector<GeoPoint> CapRing(GeoPoint centre, double radius_deg) {
  std::vector<GeoPoint> ring;
  for (double az = 360; az > 0; az -= kCapSample_deg) {
    ring.push_back(PointAlong(centre, az, radius_deg * kRadPerDeg));
  }
  return ring;
}

}  // namespace

ShoreRings ProjectShores(const EarthCanvas& c, const Coastlines& coastlines) {
  ShoreRings shores;
  DiscRing ring;
  ForEachSegment(coastlines, [&](ShoreKind kind, const GeoPoint* points, std::size_t n) {
    if (kind == ShoreKind::kBorder || !c.maker->Ring(points, n, kOpenSea, ring)) return;
    shores.rings.push_back(std::move(ring));
    shores.kinds.push_back(kind);
  });
  return shores;
}

void PaintLand(const EarthCanvas& c, const ShoreRings& shores, bool outlined) {
  for (const ShoreKind level :
       {ShoreKind::kLand, ShoreKind::kLake, ShoreKind::kIslandInLake, ShoreKind::kPondOnIsland}) {
    cairo_new_path(c.cr);
    for (std::size_t i = 0; i < shores.rings.size(); ++i) {
      if (shores.kinds[i] == level) AddRing(c, shores.rings[i]);
    }
    SetColour(c.cr, EnclosesWater(level) ? c.palette->sea : c.palette->land);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (!outlined) {
      cairo_fill(c.cr);
      continue;
    }
    // A fill and a stroke of the same path become one element of a vector file. (The rim that a
    // ring round the antipode brings is stroked too, under the rim drawn last.)
    cairo_fill_preserve(c.cr);
    SetColour(c.cr, c.palette->coast);
    cairo_set_line_width(c.cr, c.sizes->coast_width);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr);
  }
}

void PaintCoastsAndBorders(const EarthCanvas& c, const Coastlines& coastlines,
                           const ShoreRings& shores, bool outline_shores) {
  cairo_save(c.cr);
  // cairo's faster antialiasing: for thin lines it looks the same and takes a third less time.
  if (c.raster) cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_FAST);
  cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
  std::vector<std::vector<PixelPoint>> pieces;
  // On an image cairo strokes many short paths much faster than one long one; in a vector file
  // each stroke is an element of its own, so there the whole is one.
  const auto stroke = [&](MapColour colour, double width) {
    SetColour(c.cr, colour);
    cairo_set_line_width(c.cr, width);
    cairo_stroke(c.cr);
  };
  cairo_new_path(c.cr);
  ForEachSegment(coastlines, [&](ShoreKind kind, const GeoPoint* points, std::size_t n) {
    if (kind != ShoreKind::kBorder) return;
    pieces.clear();
    c.maker->Line(points, n, pieces);
    AddLines(c, pieces);
    if (c.raster) stroke(c.palette->border, c.sizes->border_width);
  });
  if (!c.raster) stroke(c.palette->border, c.sizes->border_width);
  if (!outline_shores) {
    cairo_restore(c.cr);
    return;
  }
  // The coast on the land's side of the shore only, where its line is a pixel wide or more: a
  // channel a few pixels wide keeps all its water, where a line centred on the shore would take
  // half its width from each side and close it, and a small island or lake keeps its size.
  // The lines go into a mask of their own, which the land then cuts: the rings of every level
  // at once by the even-odd rule, since each level lies inside the one before it. (A clip to
  // the land instead makes each of the many strokes four times as slow.)
  const bool land_side = c.raster && c.sizes->coast_width >= kWidestCentredCoast_px;
  if (land_side) cairo_push_group_with_content(c.cr, CAIRO_CONTENT_ALPHA);
  for (const DiscRing& ring : shores.rings) {
    AddPoints(c.cr, ring.points);
    cairo_close_path(c.cr);
    if (c.raster) stroke(c.palette->coast, c.sizes->coast_width);
  }
  if (land_side) {
    for (const DiscRing& ring : shores.rings) AddRing(c, ring);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_IN);
    cairo_fill(c.cr);
    cairo_pattern_t* lines = cairo_pop_group(c.cr);
    SetColour(c.cr, c.palette->coast);
    cairo_mask(c.cr, lines);
    cairo_pattern_destroy(lines);
  }
  if (!c.raster) stroke(c.palette->coast, c.sizes->coast_width);
  cairo_restore(c.cr);
}

void PaintNight(const EarthCanvas& c, std::int64_t unix_time_s) {
  const GeoPoint sun = SubsolarPoint(unix_time_s);
  const GeoPoint antisolar{-sun.lat_deg, std::remainder(sun.lon_deg + 180, 360.0)};
  // The night caps reach at most 90 degrees from the antisolar point: the Sun and a point 45
  // degrees from it lie outside each.
  const OutsidePoints day{sun, PointAlong(sun, 0, 45 * kRadPerDeg)};
  // Nested caps round the point opposite the Sun, from the terminator to full night: each adds
  // its share, so the darkness grows evenly through the twilight.
  DiscRing ring;
  double shade = 0;
  for (int k = 0; k <= kTwilightSteps; ++k) {
    const double target = c.palette->night_alpha * (k + 1) / (kTwilightSteps + 1);
    const double alpha = (target - shade) / (1 - shade);
    shade = target;
    const std::vector<GeoPoint> cap = CapRing(antisolar, 90 - kTwilight_deg * k / kTwilightSteps);
    cairo_new_path(c.cr);
    if (!c.maker->Ring(cap.data(), cap.size(), day, ring)) continue;
    AddRing(c, ring);
    SetColour(c.cr, c.palette->night, alpha);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(c.cr);
  }
}

void PaintGraticule(const EarthCanvas& c) {
  std::vector<GeoPoint> line;
  std::vector<std::vector<PixelPoint>> pieces;
  for (int lon = -180; lon < 180; lon += kGraticuleStep_deg) {
    line.clear();
    for (double lat = -90; lat <= 90; lat += kLineSample_deg) line.push_back({lat, double(lon)});
    c.maker->Line(line.data(), line.size(), pieces);
  }
  for (int lat = -90 + kGraticuleStep_deg; lat < 90; lat += kGraticuleStep_deg) {
    line.clear();
    for (double lon = -180; lon <= 180; lon += kLineSample_deg) line.push_back({double(lat), lon});
    c.maker->Line(line.data(), line.size(), pieces);
  }
  cairo_new_path(c.cr);
  AddLines(c, pieces);
  SetColour(c.cr, c.palette->graticule, c.palette->graticule_alpha);
  cairo_set_line_width(c.cr, c.sizes->graticule_width);
  cairo_stroke(c.cr);
}

void PaintGridLines(const EarthCanvas& c, GeoPoint centre) {
  std::vector<GeoPoint> line;
  std::vector<std::vector<PixelPoint>> pieces;
  for (int lon = -180; lon < 180; lon += 20) {
    line.clear();
    for (double lat = -90; lat <= 90; lat += kLineSample_deg) line.push_back({lat, double(lon)});
    c.maker->Line(line.data(), line.size(), pieces);
  }
  for (int lat = -80; lat < 90; lat += 10) {
    line.clear();
    for (double lon = -180; lon <= 180; lon += kLineSample_deg) line.push_back({double(lat), lon});
    c.maker->Line(line.data(), line.size(), pieces);
  }
  cairo_new_path(c.cr);
  AddLines(c, pieces);
  SetColour(c.cr, c.palette->grid, 0.55);
  cairo_set_line_width(c.cr, c.sizes->grid_width);
  cairo_stroke(c.cr);

  // A degree of latitude is radius / 180 pixels near the centre: the squares (one degree tall)
  // of the centre's field and its neighbours, where they are far enough apart to tell.
  if (c.frame.radius_px / 180 < kSmallestSquare_px) return;
  pieces.clear();
  const double field_lon = std::floor((centre.lon_deg + 180) / 20) * 20 - 180;
  const double field_lat = std::floor((centre.lat_deg + 90) / 10) * 10 - 90;
  const double west = field_lon - 20, east = field_lon + 40;
  const double south = std::max(-90.0, field_lat - 10), north = std::min(90.0, field_lat + 20);
  for (double lon = west; lon <= east; lon += 2) {
    line = {{south, lon}, {north, lon}};
    c.maker->Line(line.data(), line.size(), pieces);
  }
  for (double lat = south; lat <= north; lat += 1) {
    line.clear();
    for (double lon = west; lon <= east; lon += 1) line.push_back({lat, lon});
    c.maker->Line(line.data(), line.size(), pieces);
  }
  cairo_new_path(c.cr);
  AddLines(c, pieces);
  SetColour(c.cr, c.palette->grid, 0.3);
  cairo_set_line_width(c.cr, c.sizes->grid_width * 0.7);
  cairo_stroke(c.cr);
}

}  // namespace brelix::map
