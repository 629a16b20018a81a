// The layers of the Earth on the disc, under the paths: land and lakes filled, the night side,
// the graticule, the Maidenhead fields' lines, and the coasts and borders drawn over them.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "commands/map/coastline_file.h"
#include "commands/map/disc_path.h"
#include "commands/map/map_layout.h"
#include "commands/map/map_palette.h"

namespace brelix::map {

struct EarthCanvas {
  cairo_t* cr = nullptr;
  const DiscPathMaker* maker = nullptr;
  DiscFrame frame;
  const MapSizes* sizes = nullptr;
  bool raster = true;  // an image surface, not a vector one
  const MapPalette* palette = &kScreenPalette;
};

// The shorelines on the disc, projected once for the fill and the outline.
struct ShoreRings {
  std::vector<DiscRing> rings;
  std::vector<ShoreKind> kinds;
};
ShoreRings ProjectShores(const EarthCanvas& canvas, const Coastlines& coastlines);

// Land, lakes, islands in lakes and ponds on them, each level filled over the one that holds it;
// with `outlined` each level's shores drawn at once with the same path.
void PaintLand(const EarthCanvas& canvas, const ShoreRings& shores, bool outlined);

// The national borders, and the shorelines of every level with `outline_shores`.
void PaintCoastsAndBorders(const EarthCanvas& canvas, const Coastlines& coastlines,
                           const ShoreRings& shores, bool outline_shores);

// The night side at `unix_time_s`, darker from the terminator through civil twilight (the Sun
// 6 degrees below the horizon) to full night.
void PaintNight(const EarthCanvas& canvas, std::int64_t unix_time_s);

// Meridians and parallels every 30 degrees.
void PaintGraticule(const EarthCanvas& canvas);

// The Maidenhead fields' lines (20 degrees of longitude by 10 of latitude), and the squares'
// (2 by 1) round the centre where they are at least a few pixels apart.
void PaintGridLines(const EarthCanvas& canvas, GeoPoint centre);

}  // namespace brelix::map
