// Drawing the map: the Earth's layers, then the paths with their markers and labels, the rim
// with its bearings, the title and the legend, all where MapLayout puts them. The labels go
// through one LabelPlacer, so that none covers another, a marker or the centre's label.
#include "commands/map/map_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/map/disc_path.h"
#include "commands/map/earth_layers.h"
#include "commands/map/label_placement.h"
#include "commands/map/map_layout.h"
#include "commands/map/map_palette.h"
#include "commands/map/sun_position.h"

namespace brelix::map {
namespace {

constexpr double kRadPerDeg = kPi / 180.0;
constexpr int kTickStep_deg = 10;
constexpr int kTickLabelStep_deg = 30;
// How far apart, in the width of "350°", the ticks must be for each to have its number.
constexpr double kRoomForEveryNumber = 1.6;
constexpr double kDashUnit = 0.7;  // of a path's width: a dash pattern's unit
// Points of a coast nearer than this to the last one drawn add nothing that shows: a pixel on an
// image; in a vector file (which may be looked at closer) a quarter of one, on a grid of
// quarter pixels, and points within a fifth of a pixel of their neighbours' line left out.
constexpr double kRasterStep_px = 1.0;
constexpr double kVectorStep_px = 0.25;
constexpr double kVectorSimplify_px = 0.2;

struct UnitStyle {
  const char* name;
  double ring_step;  // the distance between rings, in the unit
};
constexpr UnitStyle kUnitStyles[] = {{"km", 2000}, {"mi", 1000}, {"nmi", 1000}};

void SetColour(cairo_t* cr, MapColour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

void Font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kMapFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// The angular distance between two headings, in [0, 180].
double HeadingGap(double a_deg, double b_deg) {
  const double d = std::fabs(std::remainder(a_deg - b_deg, 360.0));
  return d;
}

struct StationMark {
  const MapStation* station = nullptr;
  MapColour colour;
  PathFigures figures;
  bool on_rim = false;  // the antipode: every point of the rim
  PixelPoint at;
  const DashPattern* pattern = nullptr;  // of the short path, and the long one when solid
  std::string number;                    // shown in the marker when the colours repeat
};

class MapPainter {
 public:
  MapPainter(cairo_t* cr, const MapRequest& request, const MapLayout& layout, bool raster,
             std::vector<SvgText>* svg_texts)
      : cr_(cr),
        svg_texts_(svg_texts),
        request_(request),
        l_(layout),
        s_(layout.sizes),
        frame_{layout.centre_x,
               layout.centre_y,
               layout.radius,
               raster ? kRasterStep_px : kVectorStep_px,
               raster ? 0.0 : kVectorStep_px,
               raster ? 0.0 : kVectorSimplify_px},
        centre_(GeoPointOf(request.from.where)),
        maker_(centre_, frame_),
        raster_(raster),
        p_(PaletteOf(request)),
        numbered_(MarkerNumbered(p_, request.to.size())),
        placer_({layout.centre_x, layout.centre_y, layout.radius}) {
    for (std::size_t i = 0; i < request.to.size(); ++i) {
      StationMark m;
      m.station = &request.to[i];
      m.colour = TargetColour(p_, i);
      m.pattern = p_.patterned ? &kDashPatterns[i % kDashPatternCount] : &kDashPatterns[0];
      m.number = std::to_string(i + 1);
      m.figures = MenuPathFigures(request.from.where, request.to[i].where, request.unit);
      m.on_rim = m.figures.antipodal;
      m.at = m.figures.has_direction
                 ? maker_.Pixel(PolarToDisc(m.figures.distance_rad, m.figures.azimuth_deg))
                 : PixelPoint{l_.centre_x, l_.centre_y};
      marks_.push_back(m);
    }
  }

  void Paint(const Coastlines& coastlines) {
    SetColour(cr_, p_.page);
    cairo_paint(cr_);
    SetColour(cr_, p_.sea);
    cairo_new_path(cr_);
    cairo_arc(cr_, l_.centre_x, l_.centre_y, l_.radius, 0, 2 * kPi);
    cairo_fill(cr_);
    // No clip to the disc: the projection keeps every line on it, the rim drawn last covers
    // what a line's width puts past it, and cairo's SVG would repeat a clip for every stroke.
    const EarthCanvas canvas{cr_, &maker_, frame_, &s_, raster_, &p_};
    // On an image the faint graticule and rings go under the coasts. A vector file draws each
    // level's land and its outline as one element (half the file), so there they go over.
    const ShoreRings shores = ProjectShores(canvas, coastlines);
    PaintLand(canvas, shores, !raster_);
    if (request_.time_utc_s) PaintNight(canvas, *request_.time_utc_s);
    PaintGraticule(canvas);
    PaintDistanceRings();
    if (request_.grid) PaintGridLines(canvas, centre_);
    PaintCoastsAndBorders(canvas, coastlines, shores, raster_);
    PaintLogQsos();
    for (const StationMark& m : marks_) PaintPaths(m);
    BlockMarkers();
    // The labels' texts after all their leader lines, so that no line crosses a label's text.
    deferring_labels_ = true;
    PaintHomeLabel();
    PaintRingLabels();
    for (const StationMark& m : marks_) PaintStationLabel(m);
    deferring_labels_ = false;
    for (const DeferredLabel& d : deferred_labels_) {
      SetFont(d.font_size, d.font_bold);
      HaloText(d.x, d.y, d.text, d.colour);
    }
    PaintPrefixes();
    if (request_.grid) PaintGridLabels();
    for (const StationMark& m : marks_) PaintMarker(m);
    Marker({l_.centre_x, l_.centre_y}, p_.label);
    if (request_.time_utc_s) PaintSun();
    PaintRim();
    PaintTitle();
    PaintLegend();
    PaintBandLegend();
  }

  DrawnLabels Drawn() const { return drawn_; }

 private:
  double R() const { return l_.radius; }

  void PaintDistanceRings() {
    const UnitStyle& style = kUnitStyles[static_cast<int>(request_.unit)];
    const double half_circumference = kPi * EarthRadiusIn(request_.unit);
    cairo_new_path(cr_);
    // A ring within a whisker of the rim (20,000 km) would only thicken it.
    for (int k = 1; k * style.ring_step < 0.98 * half_circumference; ++k) {
      const double r = k * style.ring_step / half_circumference * R();
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, l_.centre_x, l_.centre_y, r, 0, 2 * kPi);
    }
    SetColour(cr_, p_.distance_ring, p_.ring_alpha);
    cairo_set_line_width(cr_, s_.ring_width);
    cairo_stroke(cr_);
  }

  // The headings at which the paths (and the line to the Sun's marker) cross the rings: each
  // path leaves along the long path's heading and runs along its short path's heading.
  std::vector<double> CrossingHeadings() const {
    std::vector<double> headings;
    for (const StationMark& m : marks_) {
      if (!m.figures.has_direction) continue;
      headings.push_back(m.figures.long_path_azimuth_deg);  // the long path leaving
      headings.push_back(m.figures.azimuth_deg);
    }
    if (request_.time_utc_s) {
      const PolarPoint sun = PolarFrom(centre_, SubsolarPoint(*request_.time_utc_s));
      headings.push_back(sun.azimuth_deg);
    }
    return headings;
  }

  // Each ring's label on the ring where it is furthest from every path, towards the lower right
  // where that is as good; none where the rings lie too close for their labels.
  void PaintRingLabels() {
    const UnitStyle& style = kUnitStyles[static_cast<int>(request_.unit)];
    const double half_circumference = kPi * EarthRadiusIn(request_.unit);
    SetFont(s_.ring_font, false);
    const double spacing = style.ring_step / half_circumference * R();
    const int every = spacing >= 2.2 * s_.ring_font ? 1 : spacing >= 1.1 * s_.ring_font ? 2 : 0;
    if (every == 0) return;
    const std::vector<double> crossings = CrossingHeadings();
    for (int k = every; k * style.ring_step < 0.98 * half_circumference; k += every) {
      const double angle = k * style.ring_step / half_circumference * kPi;
      char text[32];
      std::snprintf(text, sizeof text, "%.0f %s", k * style.ring_step, style.name);
      cairo_text_extents_t e;
      cairo_text_extents(cr_, text, &e);
      double best_score = -1;
      Box best_box{};
      for (int a = 0; a < 360; a += 5) {
        double clearance = 180;
        for (double h : crossings) clearance = std::min(clearance, HeadingGap(a, h));
        const double score = std::min(clearance, 25.0) - HeadingGap(a, 150) / 100;
        const DiscPoint p = PolarToDisc(angle, a);
        const double x = l_.centre_x + R() * p.x, y = l_.centre_y - R() * p.y;
        const Box box{x - e.x_advance / 2, y - s_.ring_font * 0.5, x + e.x_advance / 2,
                      y + s_.ring_font * 0.5};
        if (score > best_score && placer_.IsFree(box)) {
          best_score = score;
          best_box = box;
        }
      }
      if (best_score < 0) continue;
      placer_.Block(best_box);
      drawn_.boxes.push_back(best_box);
      HaloText(best_box.left, best_box.bottom - s_.ring_font * 0.15, text, p_.ring_label);
    }
  }

  void StrokeCased(MapColour colour, double width, const double* dash, int dashes) {
    cairo_set_dash(cr_, dash, dashes, 0);
    SetColour(cr_, p_.halo, 0.7);
    cairo_set_line_width(cr_, width + 2 * s_.casing_width);
    cairo_stroke_preserve(cr_);
    SetColour(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  // A pattern's lengths for a short path `width` wide (a long path takes its short path's);
  // none for a solid line.
  static std::vector<double> DashesFor(const DashPattern& pattern, double width) {
    std::vector<double> dashes;
    const double unit = kDashUnit * width;
    for (int k = 0; k < pattern.count; ++k) dashes.push_back(pattern.lengths[k] * unit);
    return dashes;
  }

  void PaintPaths(const StationMark& m) {
    if (!m.figures.has_direction) return;  // no heading: the marker alone shows where it lies
    const PixelPoint centre{l_.centre_x, l_.centre_y};
    if (request_.long_path != LongPathStyle::kNone) {
      // The long path leaves the other way, reaches the antipode on the rim and comes back in
      // along the short path's heading.
      const PixelPoint rim_out = maker_.Pixel(PolarToDisc(kPi, m.figures.long_path_azimuth_deg));
      const PixelPoint rim_in = maker_.Pixel(PolarToDisc(kPi, m.figures.azimuth_deg));
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
      cairo_new_path(cr_);
      cairo_move_to(cr_, centre.x, centre.y);
      cairo_line_to(cr_, rim_out.x, rim_out.y);
      cairo_move_to(cr_, rim_in.x, rim_in.y);
      cairo_line_to(cr_, m.at.x, m.at.y);
      StrokeLong(m);
    }
    cairo_set_line_cap(cr_, m.pattern->count == 0 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr_);
    cairo_move_to(cr_, centre.x, centre.y);
    cairo_line_to(cr_, m.at.x, m.at.y);
    StrokeShort(m, s_.short_path_width);
  }

  // The log's QSOs: a thin line from the centre, which is the short path on this projection, and
  // a dot at the other station, in its band's colour; the lines half clear, so that a crowd of
  // them shows where most QSOs went.
  void PaintLogQsos() {
    if (request_.log_qsos.empty()) return;
    const PixelPoint centre{l_.centre_x, l_.centre_y};
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    for (std::size_t band = 0; band < request_.log_bands.size(); ++band) {
      cairo_new_path(cr_);
      for (const LogQso& q : request_.log_qsos) {
        if (q.band != band) continue;
        const PixelPoint p = maker_.Pixel(q.where);
        cairo_move_to(cr_, centre.x, centre.y);
        cairo_line_to(cr_, p.x, p.y);
      }
      SetColour(cr_, BandColour(band), 0.45);
      cairo_set_line_width(cr_, s_.casing_width * 1.5);
      cairo_stroke(cr_);
      cairo_new_path(cr_);
      for (const LogQso& q : request_.log_qsos) {
        if (q.band != band) continue;
        const PixelPoint p = maker_.Pixel(q.where);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, p.x, p.y, s_.marker_radius * 0.45, 0, 2 * kPi);
      }
      SetColour(cr_, BandColour(band));
      cairo_fill(cr_);
    }
  }

  void PaintBandLegend() {
    SetFont(l_.legend_font, false);
    const double left = l_.swatch_x, swatch = s_.swatch_length;
    for (std::size_t i = 0; i < l_.band_legend.size(); ++i) {
      const LegendEntry& entry = l_.band_legend[i];
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
      cairo_new_path(cr_);
      cairo_move_to(cr_, left, entry.swatch_y);
      cairo_line_to(cr_, left + 2 * swatch, entry.swatch_y);
      SetColour(cr_, BandColour(i), 0.6);
      cairo_set_line_width(cr_, s_.casing_width * 1.5);
      cairo_stroke(cr_);
      cairo_new_path(cr_);
      cairo_arc(cr_, left + 2 * swatch, entry.swatch_y, s_.marker_radius * 0.45, 0, 2 * kPi);
      SetColour(cr_, BandColour(i));
      cairo_fill(cr_);
      ShowText(entry.label.x, entry.label.y, entry.label.text, BandColour(i));
      for (const TextLine& line : entry.figures) ShowText(line.x, line.y, line.text, p_.label);
    }
  }

  // The short path in its target's pattern (solid on the screen).
  void StrokeShort(const StationMark& m, double width) {
    const std::vector<double> dashes = DashesFor(*m.pattern, width);
    StrokeCased(m.colour, width, dashes.data(), static_cast<int>(dashes.size()));
  }

  // The long path thinner: dashed, or in the short path's pattern when solid is asked for.
  void StrokeLong(const StationMark& m, const double* legend_dash = nullptr) {
    if (request_.long_path == LongPathStyle::kSolid) {
      const std::vector<double> dashes = DashesFor(*m.pattern, s_.short_path_width);
      StrokeCased(m.colour, s_.long_path_width, dashes.data(), static_cast<int>(dashes.size()));
      return;
    }
    const double dash[] = {s_.dash_on, s_.dash_off};
    StrokeCased(m.colour, s_.long_path_width, legend_dash ? legend_dash : dash, 2);
  }

  double MarkerRadius(const StationMark& m) const {
    if (!numbered_) return s_.marker_radius;
    return std::max(s_.marker_radius, NumberFont() * (0.32 * double(m.number.size()) + 0.3));
  }
  double NumberFont() const { return s_.label_font * 0.8; }

  Box MarkerBox(PixelPoint p, double radius) const {
    const double r = radius + s_.halo_width / 2;
    return {p.x - r, p.y - r, p.x + r, p.y + r};
  }

  void BlockMarkers() {
    placer_.BlockMarker(MarkerBox({l_.centre_x, l_.centre_y}, s_.marker_radius));
    for (const StationMark& m : marks_) {
      if (m.on_rim) continue;
      placer_.BlockMarker(MarkerBox(m.at, MarkerRadius(m)));
      drawn_.markers.push_back(MarkerBox(m.at, MarkerRadius(m)));
    }
    if (request_.time_utc_s) placer_.BlockMarker(MarkerBox(SunPixel(), s_.marker_radius));
  }

  void Marker(PixelPoint p, MapColour fill, double radius = 0) {
    if (radius == 0) radius = s_.marker_radius;
    cairo_new_path(cr_);
    cairo_arc(cr_, p.x, p.y, radius, 0, 2 * kPi);
    SetColour(cr_, fill);
    cairo_fill_preserve(cr_);
    SetColour(cr_, p_.halo);
    cairo_set_line_width(cr_, s_.marker_radius * 0.3);
    cairo_stroke(cr_);
  }

  // A target's marker with its number in it, white or black as the colour is dark or light.
  void NumberedMarker(PixelPoint p, const StationMark& m, double radius, double font) {
    Marker(p, m.colour, radius);
    SetFont(font, true);
    const double grey = 0.299 * m.colour.red + 0.587 * m.colour.green + 0.114 * m.colour.blue;
    const double ink = grey < 0.55 ? 1 : 0;
    CentredText(p.x, p.y, m.number, {ink, ink, ink});
  }

  void PaintMarker(const StationMark& m) {
    if (m.on_rim) {
      // The antipode is every point of the rim at once: the rim is marked, no point of it.
      SetColour(cr_, m.colour);
      cairo_set_line_width(cr_, 3 * s_.rim_width);
      cairo_new_path(cr_);
      cairo_arc(cr_, l_.centre_x, l_.centre_y, R(), 0, 2 * kPi);
      cairo_stroke(cr_);
      return;
    }
    if (numbered_) {
      NumberedMarker(m.at, m, MarkerRadius(m), NumberFont());
      return;
    }
    Marker(m.at, m.colour);
  }

  // The centre's label above its marker, always: it is placed first and blocks the others.
  void PaintHomeLabel() {
    SetFont(s_.label_font, true);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, request_.from.label.c_str(), &e);
    // A name wider than the picture's text width is set smaller, so that all of it shows.
    const double room = l_.width - 2 * s_.margin;
    if (e.x_advance > room) {
      SetFont(s_.label_font * room / e.x_advance, true);
      cairo_text_extents(cr_, request_.from.label.c_str(), &e);
    }
    // Above its marker; where a target's marker lies there, the first free place round it, as
    // a target's label finds one (further out with a leader line).
    const double f = s_.label_font;
    double x = l_.centre_x - e.x_advance / 2;
    double baseline = l_.centre_y - s_.marker_radius - f * 0.45;
    Box box{x, baseline - f, x + e.x_advance, baseline + f * 0.3};
    const bool covered = std::any_of(drawn_.markers.begin(), drawn_.markers.end(),
                                     [&](const Box& m) { return m.Overlaps(box); });
    if (covered) {
      const std::optional<PlacedLabel> placed =
          placer_.Place(l_.centre_x, l_.centre_y, s_.marker_radius, e.x_advance, f * 1.3);
      if (placed) {
        box = placed->box;
        x = box.left;
        baseline = box.bottom - f * 0.3;
        if (placed->leader) Leader({l_.centre_x, l_.centre_y}, box, p_.home);
      }
    }
    placer_.Block(box);
    drawn_.boxes.push_back(box);
    HaloText(x, baseline, request_.from.label, p_.home);
  }

  // A line from a marker to its label's nearest side.
  void Leader(PixelPoint from, const Box& b, MapColour colour) {
    const Segment leader = LeaderTo(from.x, from.y, b);
    drawn_.leaders.push_back(leader);
    cairo_new_path(cr_);
    cairo_move_to(cr_, leader.x0, leader.y0);
    cairo_line_to(cr_, leader.x1, leader.y1);
    cairo_set_line_width(cr_, s_.casing_width * 2.5);
    SetColour(cr_, p_.halo, 0.8);
    cairo_stroke_preserve(cr_);
    cairo_set_line_width(cr_, s_.casing_width);
    SetColour(cr_, colour);
    cairo_stroke(cr_);
  }

  void PaintStationLabel(const StationMark& m) {
    if (m.on_rim) return;  // named in the legend: the rim is its marker
    SetFont(s_.label_font, true);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, m.station->label.c_str(), &e);
    const double height = s_.label_font * 1.2;
    const std::optional<PlacedLabel> placed =
        placer_.Place(m.at.x, m.at.y, MarkerRadius(m), e.x_advance, height);
    if (!placed) return;  // no room: the legend names it
    const Box& b = placed->box;
    drawn_.boxes.push_back(b);
    if (placed->leader) Leader(m.at, b, m.colour);
    HaloText(b.left, b.bottom - height * 0.22, m.station->label, m.colour);
  }

  // Each field's two letters at its middle where the field is wide and tall enough for them
  // and the place is free.
  void PaintGridLabels() {
    SetFont(s_.ring_font, false);
    for (int i = 0; i < 18; ++i) {
      for (int j = 0; j < 18; ++j) {
        const GeoPoint middle{-85.0 + 10 * j, -170.0 + 20 * i};
        const char text[3] = {static_cast<char>('A' + i), static_cast<char>('A' + j), '\0'};
        cairo_text_extents_t e;
        cairo_text_extents(cr_, text, &e);
        const PixelPoint p = maker_.Pixel(middle);
        const PixelPoint west = maker_.Pixel(GeoPoint{middle.lat_deg, middle.lon_deg - 7});
        const PixelPoint east = maker_.Pixel(GeoPoint{middle.lat_deg, middle.lon_deg + 7});
        const PixelPoint south = maker_.Pixel(GeoPoint{middle.lat_deg - 3.5, middle.lon_deg});
        const PixelPoint north = maker_.Pixel(GeoPoint{middle.lat_deg + 3.5, middle.lon_deg});
        if (std::hypot(east.x - west.x, east.y - west.y) < e.x_advance * 1.2 ||
            std::hypot(north.x - south.x, north.y - south.y) < s_.ring_font * 1.2) {
          continue;
        }
        const Box box{p.x - e.x_advance / 2, p.y - s_.ring_font / 2, p.x + e.x_advance / 2,
                      p.y + s_.ring_font / 2};
        if (!placer_.IsFree(box)) continue;
        placer_.Block(box);
        drawn_.boxes.push_back(box);
        ShowText(box.left, box.bottom - s_.ring_font * 0.12, text, p_.grid, 0.8);
      }
    }
  }

  PixelPoint SunPixel() const { return maker_.Pixel(SubsolarPoint(*request_.time_utc_s)); }

  // The subsolar point: a small Sun with eight rays.
  void PaintSun() {
    const PixelPoint p = SunPixel();
    const double r = s_.sun_radius;
    cairo_new_path(cr_);
    for (int k = 0; k < 8; ++k) {
      const double a = k * kPi / 4;
      cairo_move_to(cr_, p.x + 1.1 * r * std::cos(a), p.y + 1.1 * r * std::sin(a));
      cairo_line_to(cr_, p.x + 1.8 * r * std::cos(a), p.y + 1.8 * r * std::sin(a));
    }
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    SetColour(cr_, p_.halo, 0.8);
    cairo_set_line_width(cr_, r * 0.55);
    cairo_stroke_preserve(cr_);
    SetColour(cr_, p_.sun);
    cairo_set_line_width(cr_, r * 0.3);
    cairo_stroke(cr_);
    Marker(p, p_.sun);
  }

  // Text at (x, y) on its baseline in the font last set: glyphs, or in an SVG a text element
  // that an editor can change (collected for the file's writer).
  void ShowText(double x, double y, const std::string& text, MapColour colour, double alpha = 1,
                bool halo = false) {
    if (svg_texts_ != nullptr) {
      svg_texts_->push_back(
          {x, y, font_size_, font_bold_, colour, alpha, halo, p_.halo, 0.85, s_.halo_width, text});
      return;
    }
    SetColour(cr_, colour, alpha);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, text.c_str());
  }

  void SetFont(double size, bool bold) {
    Font(cr_, size, bold);
    font_size_ = size;
    font_bold_ = bold;
  }

  void HaloText(double x, double y, const std::string& text, MapColour colour) {
    if (deferring_labels_) {
      deferred_labels_.push_back({x, y, text, colour, font_size_, font_bold_});
      return;
    }
    if (svg_texts_ != nullptr) {
      ShowText(x, y, text, colour, 1, true);
      return;
    }
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    SetColour(cr_, p_.halo, 0.85);
    cairo_set_line_width(cr_, s_.halo_width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
    // The letters themselves as glyphs: a vector file holds each glyph once.
    ShowText(x, y, text, colour);
  }

  void CentredText(double x, double y, const std::string& text, MapColour colour) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    ShowText(x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2, text, colour);
  }

  void PaintRim() {
    SetColour(cr_, p_.rim);
    cairo_set_line_width(cr_, s_.rim_width);
    cairo_new_path(cr_);
    cairo_arc(cr_, l_.centre_x, l_.centre_y, R(), 0, 2 * kPi);
    cairo_stroke(cr_);
    cairo_set_line_width(cr_, s_.tick_width);
    SetFont(s_.label_font, false);
    // Every tick numbered where the numbers leave room between them, else every third.
    cairo_text_extents_t widest;
    cairo_text_extents(cr_, "350\u00B0", &widest);
    const double spacing = R() * kTickStep_deg * kRadPerDeg;
    const int label_step =
        spacing >= kRoomForEveryNumber * widest.x_advance ? kTickStep_deg : kTickLabelStep_deg;
    for (int a = 0; a < 360; a += kTickStep_deg) {
      const bool labelled = a % label_step == 0;
      const double length = a % kTickLabelStep_deg == 0 ? s_.long_tick : s_.short_tick;
      const double sin_a = std::sin(a * kRadPerDeg), cos_a = std::cos(a * kRadPerDeg);
      SetColour(cr_, p_.rim);
      cairo_move_to(cr_, l_.centre_x + R() * sin_a, l_.centre_y - R() * cos_a);
      cairo_line_to(cr_, l_.centre_x + (R() + length) * sin_a,
                    l_.centre_y - (R() + length) * cos_a);
      cairo_stroke(cr_);
      if (!labelled) continue;
      // The label's box just clear of the tick's end, whatever side of the disc it is on.
      const std::string text = std::to_string(a) + "\u00B0";
      cairo_text_extents_t e;
      cairo_text_extents(cr_, text.c_str(), &e);
      const double reach = std::fabs(sin_a) * e.width / 2 + std::fabs(cos_a) * e.height / 2;
      const double d = R() + length + s_.tick_gap + reach;
      CentredText(l_.centre_x + d * sin_a, l_.centre_y - d * cos_a, text, p_.bearing_label);
    }
  }

  void PaintTitle() {
    for (const TextLine& line : l_.title) {
      SetFont(line.font, true);
      cairo_text_extents_t e;
      cairo_text_extents(cr_, line.text.c_str(), &e);
      ShowText(line.x - e.x_advance / 2, line.y, line.text, p_.title);
    }
    for (const TextLine& line : l_.subtitle) {
      SetFont(line.font, false);
      cairo_text_extents_t e;
      cairo_text_extents(cr_, line.text.c_str(), &e);
      ShowText(line.x - e.x_advance / 2, line.y, line.text, p_.label);
    }
  }

  void PaintLegend() {
    SetFont(l_.legend_font, false);
    const double left = l_.swatch_x, swatch = l_.swatch_length;
    const double scale = l_.legend_font / s_.legend_font;
    for (std::size_t i = 0; i < l_.legend.size(); ++i) {
      const LegendEntry& entry = l_.legend[i];
      const StationMark& m = marks_[i];
      // The short path's swatch, and the long path's beside it (or the marker where the long
      // paths are not drawn, numbered as on the map where the colours repeat).
      cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
      cairo_new_path(cr_);
      cairo_move_to(cr_, left, entry.swatch_y);
      cairo_line_to(cr_, left + swatch, entry.swatch_y);
      StrokeShort(m, s_.short_path_width * std::min(scale, 1.0));
      const double second = left + swatch + 0.4 * l_.legend_font;
      if (numbered_ || request_.long_path == LongPathStyle::kNone) {
        const PixelPoint at{second + swatch / 2, entry.swatch_y};
        const double radius = std::min(swatch / 2, l_.legend_font * 0.62);
        if (numbered_) {
          NumberedMarker(at, m, radius, l_.legend_font * 0.7);
        } else {
          Marker(at, m.colour);
        }
      } else {
        cairo_new_path(cr_);
        cairo_move_to(cr_, second, entry.swatch_y);
        cairo_line_to(cr_, second + swatch, entry.swatch_y);
        const double dash[] = {swatch * 0.3, swatch * 0.2};
        StrokeLong(m, dash);
      }
      SetFont(l_.legend_font, false);
      ShowText(entry.label.x, entry.label.y, entry.label.text, p_.patterned ? p_.label : m.colour);
      for (const TextLine& line : entry.figures) ShowText(line.x, line.y, line.text, p_.label);
    }
  }

  // Each entity's prefix at its point, biggest first, where it covers no label, marker or
  // prefix placed before it; in the label colour, smaller than the stations' labels.
  void PaintPrefixes() {
    if (request_.prefixes.empty()) return;
    std::vector<const PrefixMark*> order;
    for (const PrefixMark& mark : request_.prefixes) order.push_back(&mark);
    std::stable_sort(order.begin(), order.end(), [](const PrefixMark* a, const PrefixMark* b) {
      return a->weight > b->weight;
    });
    const double font = s_.ring_font;
    SetFont(font, false);
    for (const PrefixMark* mark : order) {
      const PolarPoint polar = PolarFrom(GeoPointOf(request_.from.where), mark->where);
      if (polar.distance_rad > 0.985 * kPi) continue;  // at the rim: no place of its own
      const PixelPoint p = maker_.Pixel(mark->where);
      cairo_text_extents_t e;
      cairo_text_extents(cr_, mark->prefix.c_str(), &e);
      const Box box{p.x - e.x_advance / 2, p.y - font * 0.55, p.x + e.x_advance / 2,
                    p.y + font * 0.45};
      if (!placer_.IsFree(box)) continue;
      placer_.Block(box);
      drawn_.boxes.push_back(box);
      HaloText(box.left, box.bottom - font * 0.2, mark->prefix, p_.ring_label);
    }
  }

  cairo_t* cr_;
  std::vector<SvgText>* svg_texts_;  // where an SVG's texts go; none: drawn as glyphs
  double font_size_ = 0;
  bool font_bold_ = false;
  const MapRequest& request_;
  const MapLayout& l_;
  const MapSizes& s_;
  DiscFrame frame_;
  GeoPoint centre_;  // the home station in double, for the drawing
  DiscPathMaker maker_;
  bool raster_;
  const MapPalette& p_;
  bool numbered_;
  LabelPlacer placer_;
  std::vector<StationMark> marks_;
  DrawnLabels drawn_;
  // A label's text held back until every leader line is drawn.
  struct DeferredLabel {
    double x, y;
    std::string text;
    MapColour colour;
    double font_size;
    bool font_bold;
  };
  bool deferring_labels_ = false;
  std::vector<DeferredLabel> deferred_labels_;
};

// A surface to measure text on before the picture's size is known.
struct MeasuringContext {
  MeasuringContext()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), cr(cairo_create(surface)) {
    SetMapFontOptions(cr);
  }
  ~MeasuringContext() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
};

}  // namespace

MapLayout MeasuredMapLayout(const MapRequest& request) {
  MeasuringContext measuring;
  return LayOutMap(measuring.cr, request);
}

PictureSize MapPictureSize(const MapRequest& request) {
  return {request.size_px, static_cast<int>(MeasuredMapLayout(request).height)};
}

const MapPalette& PaletteOf(const MapRequest& request) {
  return request.print ? kPrintPalette : kScreenPalette;
}

DrawnLabels DrawMap(cairo_t* cr, const MapRequest& request, const Coastlines& coastlines,
                    std::vector<SvgText>* svg_texts) {
  // Text drawn the same on every surface: cairo resolves a font once, with the options of the
  // surface it first meets, so without options of our own a PNG drawn after an SVG would get
  // the SVG's unhinted glyphs and one drawn first the hinted ones.
  SetMapFontOptions(cr);
  const MapLayout layout = LayOutMap(cr, request);
  const bool raster = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
  MapPainter painter(cr, request, layout, raster, svg_texts);
  painter.Paint(coastlines);
  return painter.Drawn();
}

}  // namespace brelix::map

// Fontconfig keeps the fonts it has matched until the process ends, which LeakSanitizer reports
// as leaks of every program that draws text with cairo; they are fontconfig's, not ours.
#if defined(__SANITIZE_ADDRESS__)
#define BRELIX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELIX_LEAK_CHECKED 1
#endif
#endif
#ifdef BRELIX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
