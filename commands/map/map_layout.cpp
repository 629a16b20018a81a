// The layout is measured with cairo's text extents, in the fonts the painter uses; lines break
// between the pieces of a text, dropping the separator that starts a new line.
#include "commands/map/map_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/map/map_picture.h"
#include "commands/map/menu_figures.h"
#include "commands/map/sun_position.h"
#include "commands/map/utc_time.h"

namespace brelix::map {
namespace {

struct UnitStyle {
  const char* name;
  double ring_step;
};
constexpr UnitStyle kUnitStyles[] = {{"km", 2000}, {"mi", 1000}, {"nmi", 1000}};

std::string Printed(const char* format, double a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

// A heading to a tenth of a degree, in [0, 360): one a hair below 360 shows as 0.0.
std::string HeadingText(double heading_deg) {
  double tenths = std::round(heading_deg * 10);
  if (tenths >= 3600) tenths -= 3600;
  return Printed("%.1f\u00B0", tenths / 10);
}

std::string LatLonText(GeoPoint p, const char* format) {
  char text[80];
  std::snprintf(text, sizeof text, format, std::fabs(p.lat_deg), p.lat_deg < 0 ? 'S' : 'N',
                std::fabs(p.lon_deg), p.lon_deg < 0 ? 'W' : 'E');
  return text;
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

void Font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kMapFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// A piece that starts a line loses its separator.
std::string Unseparated(const std::string& piece) {
  for (const char* separator : {", ", "; ", "  "}) {
    if (piece.starts_with(separator)) return piece.substr(2);
  }
  return piece;
}

// The pieces in lines at most `first_width` wide (the first) and `width` (the others); a piece
// wider than a line has one to itself.
std::vector<std::string> Wrapped(cairo_t* cr, const std::vector<std::string>& pieces,
                                 double first_width, double width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& piece : pieces) {
    const double room = lines.empty() ? first_width : width;
    if (line.empty()) {
      line = lines.empty() ? piece : Unseparated(piece);
    } else if (TextWidth(cr, line + piece) <= room) {
      line += piece;
    } else {
      lines.push_back(line);
      line = Unseparated(piece);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

MapSizes SizesFor(double w) {
  const auto f = [w](double fraction, double floor) { return std::max(fraction * w, floor); };
  MapSizes s;
  s.margin = 0.03 * w;
  s.title_font = f(0.026, 11);
  s.subtitle_font = f(0.016, 8.5);
  s.label_font = f(0.016, 9);
  s.ring_font = f(0.0136, 8);
  s.legend_font = f(0.0165, 9);
  s.halo_width = f(0.003, 1.8);
  // The thin lines grow with the square root of the width: at 4096 pixels a coast as wide as a
  // linear share would make would fill the small islands and the fjords.
  const auto thin = [w](double at_600) { return at_600 * std::sqrt(std::max(w, 600.0) / 600); };
  s.coast_width = thin(0.6);
  s.border_width = thin(0.45);
  s.graticule_width = thin(0.5);
  s.ring_width = thin(0.55);
  s.grid_width = thin(0.55);
  s.short_path_width = f(0.0042, 1.6);
  s.long_path_width = f(0.0030, 1.3);
  s.casing_width = f(0.0016, 0.8);
  s.dash_on = f(0.012, 5);
  s.dash_off = f(0.008, 3.5);
  s.marker_radius = f(0.0065, 3);
  s.sun_radius = f(0.008, 3.5);
  s.rim_width = f(0.0022, 1);
  s.tick_width = f(0.0016, 0.8);
  s.long_tick = f(0.022, 5);
  s.short_tick = f(0.012, 3);
  s.tick_gap = f(0.006, 2);
  s.swatch_length = f(0.026, 10);
  return s;
}

}  // namespace

void SetMapFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::vector<std::string> TitlePieces(const MapRequest& request) {
  const MapStation& from = request.from;
  std::string name = "Great-circle map from " + from.locator;
  if (from.label != from.locator) name += " (" + from.label + ")";
  std::vector<std::string> pieces = {
      name, "  " + LatLonText(GeoPointOf(from.where), "%.4f\u00B0 %c, %.4f\u00B0 %c")};
  if (request.time_utc_s) pieces.push_back("  " + UtcTimeText(*request.time_utc_s));
  return pieces;
}

std::vector<std::string> SubtitlePieces(const MapRequest& request) {
  const UnitStyle& style = kUnitStyles[static_cast<int>(request.unit)];
  std::vector<std::string> pieces = {
      "Azimuthal equidistant", ", the antipode on the rim",
      "; rings every " + Printed("%.0f ", style.ring_step) + style.name,
      ", graticule every 30\u00B0"};
  if (request.long_path == LongPathStyle::kNone) pieces.push_back("; short paths only");
  if (request.grid) pieces.push_back("; Maidenhead fields");
  if (!request.log_name.empty()) {
    pieces.push_back("; " + std::to_string(request.log_qsos.size()) + " QSOs of " +
                     request.log_name);
    pieces.push_back(", coloured by band");
  }
  if (request.time_utc_s) {
    pieces.push_back("; night shaded, civil twilight graded");
    pieces.push_back(", the Sun overhead at " +
                     LatLonText(SubsolarPoint(*request.time_utc_s), "%.1f\u00B0 %c %.1f\u00B0 %c"));
  }
  return pieces;
}

std::vector<std::string> LegendFigurePieces(const MapRequest& request, std::size_t index) {
  const PathFigures f = MenuPathFigures(request.from.where, request.to[index].where, request.unit);
  const std::string unit = kUnitStyles[static_cast<int>(request.unit)].name;
  if (!f.has_direction) {
    return {Printed("%.0f ", f.distance) + unit,
            std::string(", no heading: ") + (f.antipodal ? "the antipode" : "the same place")};
  }
  return {Printed("%.0f ", f.distance) + unit, ", beam " + HeadingText(f.azimuth_deg),
          ", back " + HeadingText(f.reverse_azimuth_deg),
          "; long path " + Printed("%.0f ", f.long_path_distance) + unit,
          ", beam " + HeadingText(f.long_path_azimuth_deg)};
}

namespace {

// The targets' lines of the legend, from `top`; where the next part of the legend may begin.
double LayOutTargetsLegend(cairo_t* cr, const MapRequest& request, MapLayout& l, double left,
                           double right, double top, double font) {
  const MapSizes& s = l.sizes;
  double y = top;
  if (request.to.empty()) return y;
  // On paper the swatches are longer, to show each path's dash pattern.
  l.swatch_length = s.swatch_length * font / s.legend_font * (request.print ? 2 : 1);
  const double label_x = left + 2 * l.swatch_length + 1.2 * font;
  const double gap = font;
  Font(cr, font, false);
  const bool numbered = MarkerNumbered(PaletteOf(request), request.to.size());
  std::vector<std::string> labels;
  double label_width = 0, figures_width = 0;
  std::vector<std::vector<std::string>> figures;
  for (std::size_t i = 0; i < request.to.size(); ++i) {
    labels.push_back(numbered ? std::to_string(i + 1) + "  " + request.to[i].label
                              : request.to[i].label);
    label_width = std::max(label_width, TextWidth(cr, labels.back()));
    figures.push_back(LegendFigurePieces(request, i));
    std::string whole;
    for (const std::string& piece : figures.back()) whole += piece;
    figures_width = std::max(figures_width, TextWidth(cr, whole));
  }
  // A name longer than a whole line sets a smaller font for the legend.
  if (label_width > right - label_x) {
    l.legend_font *= (right - label_x) / label_width;
    Font(cr, l.legend_font, false);
    label_width = right - label_x;
  }
  const bool columns = label_x + label_width + gap + figures_width <= right;
  const double line_height = l.legend_font * 1.45;
  y += l.legend_font * 1.1;
  for (std::size_t i = 0; i < request.to.size(); ++i) {
    LegendEntry entry;
    y += line_height;
    entry.swatch_y = y - l.legend_font * 0.35;
    entry.label = {labels[i], label_x, y};
    if (columns) {
      std::string whole;
      for (const std::string& piece : figures[i]) whole += piece;
      entry.figures.push_back({whole, label_x + label_width + gap, y});
    } else {
      const double after_label = label_x + TextWidth(cr, labels[i]) + gap;
      const double indent = label_x + l.legend_font;
      const std::vector<std::string> lines =
          Wrapped(cr, figures[i], right - after_label, right - indent);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        // The first line goes beside the label when it fits there, else under it.
        if (k == 0 && TextWidth(cr, lines[0]) <= right - after_label) {
          entry.figures.push_back({lines[0], after_label, y});
          continue;
        }
        y += line_height * 0.9;
        entry.figures.push_back({lines[k], indent, y});
      }
    }
    l.legend.push_back(entry);
  }
  return y + l.legend_font * 0.4;
}

// The log's bands, one a line under the targets: the band, its QSOs and the longest of them.
double LayOutBandLegend(cairo_t* cr, const MapRequest& request, MapLayout& l, double left,
                        double y) {
  if (request.log_bands.empty()) return y;
  Font(cr, l.legend_font, false);
  const double label_x = left + 2 * l.sizes.swatch_length + 1.2 * l.legend_font;
  double label_width = 0;
  for (const LogBand& band : request.log_bands) {
    label_width = std::max(label_width, TextWidth(cr, band.name));
  }
  y += l.legend_font * 1.1;
  for (const LogBand& band : request.log_bands) {
    LegendEntry entry;
    y += l.legend_font * 1.45;
    entry.swatch_y = y - l.legend_font * 0.35;
    entry.label = {band.name, label_x, y};
    entry.figures.push_back({std::to_string(band.qsos) + (band.qsos == 1 ? " QSO" : " QSOs") +
                                 ", the longest " + Printed("%.0f km", band.longest_km),
                             label_x + label_width + l.legend_font, y});
    l.band_legend.push_back(entry);
  }
  return y + l.legend_font * 0.4;
}

// The legend between `left` and `right` from `top` down, at `font`: label and figures in columns
// where they fit, else the figures wrapped under the label. Returns the bottom.
double LayOutLegend(cairo_t* cr, const MapRequest& request, MapLayout& l, double left, double right,
                    double top, double font) {
  l.legend.clear();
  l.band_legend.clear();
  l.legend_font = font;
  l.swatch_x = left;
  const double y = LayOutTargetsLegend(cr, request, l, left, right, top, font);
  return LayOutBandLegend(cr, request, l, left, y);
}

// The largest legend font from `most` down to `least` (in twentieths) whose legend ends by
// `bottom`; the least when none does.
double LegendFontFitting(cairo_t* cr, const MapRequest& request, MapLayout& l, double left,
                         double right, double top, double bottom, double most, double least) {
  for (double font = most; font > least; font *= 0.95) {
    if (LayOutLegend(cr, request, l, left, right, top, font) <= bottom) return font;
  }
  return least;
}

}  // namespace

MapLayout LayOutMap(cairo_t* cr, const MapRequest& request) {
  MapLayout l;
  const double w = request.size_px;
  l.width = w;
  l.sizes = SizesFor(w);
  const MapSizes& s = l.sizes;
  const double text_width = w - 2 * s.margin;
  l.centre_x = w / 2;
  const bool landscape = request.page_aspect && *request.page_aspect < 1;
  const double page_height = request.page_aspect ? w * *request.page_aspect : 0;

  // The title and the subtitle, centred.
  // A line that is still too wide (a long name) is set smaller to fit.
  const auto fitted = [&](const std::string& line, double size) {
    const double width = TextWidth(cr, line);
    return width > text_width ? size * text_width / width : size;
  };
  double y = s.margin * 0.6;
  Font(cr, s.title_font, true);
  for (const std::string& line : Wrapped(cr, TitlePieces(request), text_width, text_width)) {
    y += s.title_font * 1.2;
    l.title.push_back({line, l.centre_x, y, fitted(line, s.title_font)});
  }
  y += s.title_font * 0.15;
  Font(cr, s.subtitle_font, false);
  for (const std::string& line : Wrapped(cr, SubtitlePieces(request), text_width, text_width)) {
    y += s.subtitle_font * 1.3;
    l.subtitle.push_back({line, l.centre_x, y, fitted(line, s.subtitle_font)});
  }

  // The disc, with room round it for the bearing labels.
  Font(cr, s.label_font, false);
  const double rim_band_v = s.long_tick + s.tick_gap + s.label_font * 1.15;
  const double rim_band_h = s.long_tick + s.tick_gap + TextWidth(cr, "270\u00B0");
  const double disc_top = y + s.subtitle_font * 0.5;
  if (landscape) {
    // The disc as tall as the page allows at the left, the legend in the room at its right.
    // The disc gives up room (to 60% of its largest) until the legend fits at three fifths of
    // its font or more (on A4, 7.5 points).
    const double bottom = page_height - s.margin * 0.7;
    const double largest = std::min(0.36 * w, (bottom - disc_top) / 2 - rim_band_v);
    for (double radius = largest; radius >= 0.6 * largest; radius *= 0.96) {
      l.radius = radius;
      l.centre_x = s.margin + rim_band_h + l.radius;
      l.centre_y = disc_top + rim_band_v + l.radius;
      const double left = l.centre_x + l.radius + rim_band_h + s.margin;
      const double font = LegendFontFitting(cr, request, l, left, w - s.margin, disc_top, bottom,
                                            1.25 * s.legend_font, 0.5 * s.legend_font);
      if (font >= 0.6 * s.legend_font) break;
    }
    // The disc in the middle of the height it has.
    const double spare = bottom - (l.centre_y + l.radius + rim_band_v);
    if (spare > 0) l.centre_y += spare / 2;
    l.height = std::ceil(page_height);
    return l;
  }
  l.radius = std::min(0.36 * w, (w - 2 * s.margin) / 2 - rim_band_h);
  l.centre_y = disc_top + rim_band_v + l.radius;
  y = l.centre_y + l.radius + rim_band_v;
  if (request.page_aspect) {
    // A portrait page: the legend below, its font filling what the disc leaves of the page.
    const double bottom = page_height - s.margin * 0.7;
    LegendFontFitting(cr, request, l, s.margin, w - s.margin, y, bottom, 1.5 * s.legend_font,
                      0.6 * s.legend_font);
    const double end = LayOutLegend(cr, request, l, s.margin, w - s.margin, y, l.legend_font);
    l.height = std::ceil(std::max(page_height, end + s.margin * 0.7));
    return l;
  }
  y = LayOutLegend(cr, request, l, s.margin, w - s.margin, y, s.legend_font);
  l.height = std::ceil(y + s.margin * 0.7);
  return l;
}

}  // namespace brelix::map
