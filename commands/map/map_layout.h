// Where everything of the map goes on the picture, for a width: the title's and the legend's
// lines (wrapped to fit), the disc, and the sizes of text and lines. Sizes grow with the width
// but never fall below a floor that stays legible, so a small map wraps its text onto more lines
// and shows fewer labels instead of shrinking them out of sight.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace brelix::map {

struct MapRequest;

// The one font of the map's text (and of an SVG's text elements, which name it).
inline constexpr const char* kMapFontFamily = "DejaVu Sans";

struct MapSizes {
  double margin = 0;
  double title_font = 0, subtitle_font = 0, label_font = 0, ring_font = 0, legend_font = 0;
  double halo_width = 0;
  double coast_width = 0, border_width = 0, graticule_width = 0, ring_width = 0, grid_width = 0;
  double short_path_width = 0, long_path_width = 0, casing_width = 0;
  double dash_on = 0, dash_off = 0;
  double marker_radius = 0, sun_radius = 0;
  double rim_width = 0, tick_width = 0, long_tick = 0, short_tick = 0, tick_gap = 0;
  double swatch_length = 0;
};

struct TextLine {
  std::string text;
  double x = 0, y = 0;  // where the text starts, on its baseline
  double font = 0;      // the font size, smaller than its kind's for a piece too wide alone
};

struct LegendEntry {
  double swatch_y = 0;  // the middle of the swatches' lines
  TextLine label;       // in the target's colour
  std::vector<TextLine> figures;
};

struct MapLayout {
  double width = 0, height = 0;
  MapSizes sizes;
  std::vector<TextLine> title, subtitle;  // centred on their x
  double centre_x = 0, centre_y = 0, radius = 0;
  double swatch_x = 0;  // the left end of the short path's swatch
  double swatch_length = 0;
  double legend_font = 0;  // the sizes' own, or less for a name too long
  std::vector<LegendEntry> legend;
  std::vector<LegendEntry> band_legend;  // the bands of --log, after the targets
};

// Sets the font options every map is drawn with, so that text measures and looks the same on
// every surface (cairo resolves a font once, with the options of the first surface it meets).
void SetMapFontOptions(cairo_t* cr);

// The layout of `request`, measuring text with `cr` (any surface, with SetMapFontOptions).
MapLayout LayOutMap(cairo_t* cr, const MapRequest& request);

// The legend's figures for the `index`th target, in pieces that a line may be broken before:
// each after the first starts with its separator (", " or "; ").
std::vector<std::string> LegendFigurePieces(const MapRequest& request, std::size_t index);

// The title's and the subtitle's pieces, broken the same way.
std::vector<std::string> TitlePieces(const MapRequest& request);
std::vector<std::string> SubtitlePieces(const MapRequest& request);

}  // namespace brelix::map
