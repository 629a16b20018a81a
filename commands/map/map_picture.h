// The great-circle map drawn with cairo: the Earth on an azimuthal-equidistant disc centred on
// the home station, its land, lakes and borders, graticule, distance rings and bearing ticks,
// the night side at a given time and the Maidenhead fields when asked, and for each other
// station the short and the long path in a colour of its own, with a legend of the Menu's
// figures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/map/coastline_file.h"
#include "commands/map/label_placement.h"
#include "commands/map/map_layout.h"
#include "commands/map/map_palette.h"
#include "commands/map/menu_figures.h"

namespace brelix::map {

struct MapStation {
  Position where;
  std::string label;    // what the marker and the legend call it: its locator or city name
  std::string locator;  // for the title: as typed, or the Menu's six characters
};

// A QSO of a log, drawn from the centre: where the other station is, and its band.
struct LogQso {
  GeoPoint where;
  std::size_t band = 0;  // index into MapRequest::log_bands
};

// A band of the log with its QSOs, for the legend.
struct LogBand {
  std::string name;  // "20m", or "?" for QSOs of no known band
  std::size_t qsos = 0;
  double longest_km = 0;
};

// How the long paths are drawn: not at all, dashed (thinner than the short ones) or solid.
enum class LongPathStyle { kNone, kDashed, kSolid };

// A DXCC entity's prefix shown at its point; the one with the larger `weight` is kept where two
// would overlap.
struct PrefixMark {
  GeoPoint where;
  std::string prefix;
  double weight = 0;
};

struct MapRequest {
  MapStation from;
  std::vector<MapStation> to;
  std::vector<LogQso> log_qsos;  // from --log: each placed QSO, drawn under the targets
  std::vector<LogBand> log_bands;
  std::string log_name;
  int size_px = 1024;  // the picture's width; its height follows from the legend's lines
  DistanceUnit unit = DistanceUnit::kKilometres;
  std::optional<std::int64_t> time_utc_s;  // the grey line at this moment (Unix seconds)
  bool grid = false;                       // the Maidenhead fields
  bool print = false;                      // the palette for paper, not the screen's
  LongPathStyle long_path = LongPathStyle::kDashed;
  // The shape of the page the map fills (its height over its width), for a PDF: the legend
  // beside the disc where the page is wider than tall, below it where taller. None: the
  // picture is as tall as its legend needs.
  std::optional<double> page_aspect;
  std::vector<PrefixMark> prefixes;  // --prefixes
};

inline constexpr int kMinimumSize_px = 200;
inline constexpr int kMaximumSize_px = 4096;  // about 80 MB of pixels while drawing

struct PictureSize {
  int width_px = 0;
  int height_px = 0;
};
PictureSize MapPictureSize(const MapRequest& request);
// The layout the map will be drawn with, measured before any surface of its own exists: where
// the disc, the title and the legend lie in the picture's user space.
MapLayout MeasuredMapLayout(const MapRequest& request);

// Draws the whole map onto `cr`, whose surface has MapPictureSize(request) (in its user space:
// a PDF page scales it). On an image surface lines are thinned to whole pixels; on a vector
// surface to a tenth of one.
// Returns where the labels went (the centre's first), for the tests that hold them apart.
struct DrawnLabels {
  std::vector<Box> boxes;    // every text on the disc: the centre's, the targets', rings', prefixes
  std::vector<Box> markers;  // the targets' markers
  std::vector<Segment> leaders;  // the lines from markers to labels placed further out
};
// A text of an SVG map, which the file's writer puts in as a <text> element, on its baseline at
// (x, y), with a halo of `halo_width` behind it when `halo`.
struct SvgText {
  double x = 0, y = 0, size = 0;
  bool bold = false;
  MapColour colour;
  double alpha = 1;
  bool halo = false;
  MapColour halo_colour;
  double halo_alpha = 0, halo_width = 0;
  std::string text;
};
// With `svg_texts` the texts are not drawn but collected there.
DrawnLabels DrawMap(cairo_t* cr, const MapRequest& request, const Coastlines& coastlines,
                    std::vector<SvgText>* svg_texts = nullptr);

const MapPalette& PaletteOf(const MapRequest& request);

}  // namespace brelix::map
