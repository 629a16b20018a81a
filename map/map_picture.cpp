// Drawing the map. Lengths on the picture are fractions of its width, so that every size shows
// the same map; lines that cross the disc are followed along their great circles and broken
// where they pass through the antipode, whose image is the whole rim.
#include "map/map_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "map/map_palette.h"

namespace brelix::map {
namespace {

// The layout, in fractions of the width.
constexpr double kTitleBand = 0.085;
constexpr double kRimLabelBand = 0.05;
constexpr double kDiscRadius = 0.36;
constexpr double kLegendGap = 0.085;
constexpr double kLegendLine = 0.027;
constexpr double kBottomMargin = 0.02;
constexpr double kTitleFont = 0.026;
constexpr double kSubtitleFont = 0.016;
constexpr double kLabelFont = 0.016;
constexpr double kLegendFont = 0.0165;
constexpr double kTextWidth = 0.94;  // the widest a line of text may be

// A step of a projected line longer than this (in disc radii) is followed along its great circle,
// at most kMaxSplits times in half; one still longer there jumps across the rim and is broken.
constexpr double kLongestStep = 0.02;
constexpr int kMaxSplits = 12;
// Coast points closer than this to the last one drawn add nothing that shows.
constexpr double kShortestCoastStep_px = 1.0;

constexpr int kGraticuleStep_deg = 30;
constexpr double kGraticuleSample_deg = 2;
constexpr int kTickStep_deg = 10;
constexpr int kTickLabelStep_deg = 30;

struct UnitStyle {
  const char* name;
  double ring_step;  // the distance between rings, in the unit
};
constexpr UnitStyle kUnitStyles[] = {{"km", 2000}, {"mi", 1000}, {"nmi", 1000}};

const UnitStyle& StyleOf(DistanceUnit unit) {
  return kUnitStyles[static_cast<int>(unit)];
}

void SetColour(cairo_t* cr, MapColour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

std::string Printed(const char* format, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// A heading to a tenth of a degree, in [0, 360): one a hair below 360 shows as 0.0.
std::string HeadingText(double heading_deg) {
  double tenths = std::round(heading_deg * 10);
  if (tenths >= 3600) tenths -= 3600;
  return Printed("%.1f\u00B0", tenths / 10);
}

// A position as the title shows it: decimal degrees with the hemisphere letters.
std::string PositionText(GeoPoint p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f\u00B0 %c, %.4f\u00B0 %c", std::fabs(p.lat_deg),
                p.lat_deg < 0 ? 'S' : 'N', std::fabs(p.lon_deg), p.lon_deg < 0 ? 'W' : 'E');
  return text;
}

class MapPainter {
 public:
  MapPainter(cairo_t* cr, const MapRequest& request)
      : cr_(cr),
        request_(request),
        width_(request.size_px),
        radius_(kDiscRadius * width_),
        centre_x_(width_ / 2.0),
        centre_y_((kTitleBand + kRimLabelBand + kDiscRadius) * width_),
        projection_(request.from.where) {}

  void Paint(const Coastlines& coastlines) {
    PaintBackground();
    // No clip to the disc: the projection keeps every line on it, the rim drawn last covers
    // what a line's width puts past it, and cairo's SVG would repeat a clip for every stroke.
    PaintGraticule();
    PaintCoastlines(coastlines);
    PaintDistanceRings();
    for (const MapStation& to : request_.to) PaintPaths(to);
    PaintHome();
    for (const MapStation& to : request_.to) PaintStation(to);
    PaintRim();
    PaintTitle();
    PaintLegend();
  }

 private:
  double Px(double fraction) const { return fraction * width_; }
  double X(DiscPoint p) const { return centre_x_ + radius_ * p.x; }
  double Y(DiscPoint p) const { return centre_y_ - radius_ * p.y; }

  void PaintBackground() {
    SetColour(cr_, kPageBackground);
    cairo_paint(cr_);
    SetColour(cr_, kSea);
    cairo_arc(cr_, centre_x_, centre_y_, radius_, 0, 2 * kPi);
    cairo_fill(cr_);
  }

  // The step from a to b, following the great circle where the disc stretches it.
  void StepTo(GeoPoint a, DiscPoint pa, GeoPoint b, DiscPoint pb, int splits_left) {
    const double length = std::hypot(pb.x - pa.x, pb.y - pa.y);
    if (length <= kLongestStep) {
      cairo_line_to(cr_, X(pb), Y(pb));
      return;
    }
    if (splits_left == 0) {
      cairo_move_to(cr_, X(pb), Y(pb));  // through the antipode: the line goes on elsewhere
      return;
    }
    const GeoPoint m = GreatCircleMidpoint(a, b);
    const DiscPoint pm = projection_.Project(m);
    StepTo(a, pa, m, pm, splits_left - 1);
    StepTo(m, pm, b, pb, splits_left - 1);
  }

  // A line through `points`; points closer than `shortest_step_px` to the last one drawn are
  // passed over (the last point of the line never), which keeps dense coasts cheap to stroke.
  void AddLine(const GeoPoint* points, std::size_t n, double shortest_step_px = 0) {
    if (n < 2) return;
    const double shortest = shortest_step_px / radius_;
    GeoPoint kept = points[0];
    DiscPoint kept_disc = projection_.Project(kept);
    cairo_move_to(cr_, X(kept_disc), Y(kept_disc));
    for (std::size_t i = 1; i < n; ++i) {
      const DiscPoint p = projection_.Project(points[i]);
      if (i + 1 < n && std::fabs(p.x - kept_disc.x) < shortest &&
          std::fabs(p.y - kept_disc.y) < shortest) {
        continue;
      }
      StepTo(kept, kept_disc, points[i], p, kMaxSplits);
      kept = points[i];
      kept_disc = p;
    }
  }

  void PaintGraticule() {
    std::vector<GeoPoint> line;
    for (int lon = -180; lon < 180; lon += kGraticuleStep_deg) {
      line.clear();
      for (double lat = -90; lat <= 90; lat += kGraticuleSample_deg)
        line.push_back({lat, double(lon)});
      AddLine(line.data(), line.size());
    }
    for (int lat = -90 + kGraticuleStep_deg; lat < 90; lat += kGraticuleStep_deg) {
      line.clear();
      for (double lon = -180; lon <= 180; lon += kGraticuleSample_deg)
        line.push_back({double(lat), lon});
      AddLine(line.data(), line.size());
    }
    SetColour(cr_, kGraticule, 0.8);
    cairo_set_line_width(cr_, std::max(0.6, Px(0.0009)));
    cairo_stroke(cr_);
  }

  void PaintCoastlines(const Coastlines& c) {
    SetColour(cr_, kCoast);
    cairo_set_line_width(cr_, std::max(0.7, Px(0.0011)));
    // cairo's faster antialiasing: for thin lines it looks the same and takes a third less time.
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
    // One stroke per shoreline: cairo strokes many short paths much faster than one long one.
    for (std::size_t s = 0; s < c.SegmentCount(); ++s) {
      AddLine(c.points.data() + c.starts[s], c.starts[s + 1] - c.starts[s], kShortestCoastStep_px);
      cairo_stroke(cr_);
    }
    cairo_restore(cr_);
  }

  void PaintDistanceRings() {
    const UnitStyle& style = StyleOf(request_.unit);
    const double half_circumference = kPi * EarthRadiusIn(request_.unit);
    cairo_set_line_width(cr_, std::max(0.6, Px(0.0010)));
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, Px(kLabelFont * 0.85));
    // A ring within a whisker of the rim (20,000 km) would only thicken it.
    for (int k = 1; k * style.ring_step < 0.98 * half_circumference; ++k) {
      const double r = k * style.ring_step / half_circumference;
      SetColour(cr_, kDistanceRing, 0.8);
      cairo_new_path(cr_);
      cairo_arc(cr_, centre_x_, centre_y_, r * radius_, 0, 2 * kPi);
      cairo_stroke(cr_);
      // The label sits on the ring towards the lower right, where paths cross it least often.
      const DiscPoint at = PolarToDisc(r * kPi, 150);
      const std::string text = Printed("%.0f ", k * style.ring_step) + style.name;
      HaloText(X(at) + Px(0.004), Y(at), text, kRingLabel);
    }
  }

  void PaintPaths(const MapStation& to) {
    const PathFigures f = MenuPathFigures(request_.from.where, to.where, request_.unit);
    if (!f.has_direction) return;  // no heading: the marker alone shows where it lies
    const DiscPoint centre{0, 0};
    const DiscPoint target = PolarToDisc(f.distance_rad, f.azimuth_deg);
    // The long path leaves the other way, reaches the antipode on the rim and comes back in
    // along the short path's heading.
    const DiscPoint rim_out = PolarToDisc(kPi, f.long_path_azimuth_deg);
    const DiscPoint rim_in = PolarToDisc(kPi, f.azimuth_deg);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr_, Px(0.0030));
    const double dash[] = {Px(0.012), Px(0.008)};
    cairo_set_dash(cr_, dash, 2, 0);
    SetColour(cr_, kLongPath);
    cairo_move_to(cr_, X(centre), Y(centre));
    cairo_line_to(cr_, X(rim_out), Y(rim_out));
    cairo_move_to(cr_, X(rim_in), Y(rim_in));
    cairo_line_to(cr_, X(target), Y(target));
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_line_width(cr_, Px(0.0042));
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    SetColour(cr_, kShortPath);
    cairo_move_to(cr_, X(centre), Y(centre));
    cairo_line_to(cr_, X(target), Y(target));
    cairo_stroke(cr_);
  }

  void Marker(DiscPoint p, MapColour fill) {
    cairo_new_path(cr_);
    cairo_arc(cr_, X(p), Y(p), Px(0.0065), 0, 2 * kPi);
    SetColour(cr_, fill);
    cairo_fill_preserve(cr_);
    SetColour(cr_, kHalo);
    cairo_set_line_width(cr_, Px(0.0018));
    cairo_stroke(cr_);
  }

  void PaintHome() {
    Marker({0, 0}, kLabel);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, Px(kLabelFont));
    cairo_text_extents_t e;
    cairo_text_extents(cr_, request_.from.label.c_str(), &e);
    HaloText(centre_x_ - e.x_advance / 2, centre_y_ - Px(0.014), request_.from.label, kTitle);
  }

  void PaintStation(const MapStation& to) {
    const PathFigures f = MenuPathFigures(request_.from.where, to.where, request_.unit);
    if (!f.has_direction && f.distance_rad > kPi / 2) {
      // The antipode is every point of the rim at once: the rim is marked, no point of it.
      SetColour(cr_, kMarker);
      cairo_set_line_width(cr_, Px(0.008));
      cairo_new_path(cr_);
      cairo_arc(cr_, centre_x_, centre_y_, radius_, 0, 2 * kPi);
      cairo_stroke(cr_);
      return;
    }
    const DiscPoint p =
        f.has_direction ? PolarToDisc(f.distance_rad, f.azimuth_deg) : DiscPoint{0, 0};
    Marker(p, kMarker);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, Px(kLabelFont));
    cairo_text_extents_t e;
    cairo_text_extents(cr_, to.label.c_str(), &e);
    // Beside the marker, on the side away from the rim so that the label stays on the disc.
    double x = X(p) + Px(0.011);
    if (p.x > 0.35) x = X(p) - Px(0.011) - e.x_advance;
    HaloText(x, Y(p) + e.height / 2, to.label, kLabel);
  }

  void HaloText(double x, double y, const std::string& text, MapColour colour) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    SetColour(cr_, kHalo, 0.85);
    cairo_set_line_width(cr_, Px(0.003));
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
    SetColour(cr_, colour);
    cairo_fill(cr_);
  }

  // The font size `size` px, or smaller so that the widest of `texts` takes at most `width` px.
  void FitFontSize(double size, const std::vector<std::string>& texts, double width) {
    cairo_set_font_size(cr_, size);
    double widest = 0;
    for (const std::string& text : texts) {
      cairo_text_extents_t e;
      cairo_text_extents(cr_, text.c_str(), &e);
      widest = std::max(widest, e.x_advance);
    }
    if (widest > width) cairo_set_font_size(cr_, size * width / widest);
  }

  void CentredText(double x, double y, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    cairo_move_to(cr_, x - e.x_bearing - e.width / 2, y - e.y_bearing - e.height / 2);
    cairo_show_text(cr_, text.c_str());
  }

  void PaintRim() {
    SetColour(cr_, kRim);
    cairo_set_line_width(cr_, Px(0.0022));
    cairo_new_path(cr_);
    cairo_arc(cr_, centre_x_, centre_y_, radius_, 0, 2 * kPi);
    cairo_stroke(cr_);
    cairo_set_line_width(cr_, Px(0.0016));
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, Px(kLabelFont));
    for (int a = 0; a < 360; a += kTickStep_deg) {
      const bool labelled = a % kTickLabelStep_deg == 0;
      const double length = labelled ? 0.022 : 0.012;
      const DiscPoint inner = PolarToDisc(kPi, a);
      const DiscPoint outer = PolarToDisc(kPi * (1 + length / kDiscRadius), a);
      SetColour(cr_, kRim);
      cairo_move_to(cr_, X(inner), Y(inner));
      cairo_line_to(cr_, X(outer), Y(outer));
      cairo_stroke(cr_);
      if (!labelled) continue;
      const DiscPoint at = PolarToDisc(kPi * (1 + 0.038 / kDiscRadius), a);
      SetColour(cr_, kBearingLabel);
      CentredText(X(at), Y(at), std::to_string(a) + "\u00B0");
    }
  }

  void PaintTitle() {
    const MapStation& from = request_.from;
    std::string title = "Great-circle map from " + from.locator;
    if (from.label != from.locator) title += " (" + from.label + ")";
    title += "  " + PositionText(from.where);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    FitFontSize(Px(kTitleFont), {title}, Px(kTextWidth));
    SetColour(cr_, kTitle);
    CentredText(centre_x_, Px(0.032), title);
    const UnitStyle& style = StyleOf(request_.unit);
    const std::string subtitle = "Azimuthal equidistant, the antipode on the rim; rings every " +
                                 Printed("%.0f ", style.ring_step) + style.name +
                                 ", graticule every 30\u00B0";
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, Px(kSubtitleFont));
    SetColour(cr_, kLabel);
    CentredText(centre_x_, Px(0.066), subtitle);
  }

  // The legend's figures for one station.
  std::string LegendFigures(const MapStation& to) const {
    const PathFigures f = MenuPathFigures(request_.from.where, to.where, request_.unit);
    const std::string unit = StyleOf(request_.unit).name;
    if (!f.has_direction) {
      return Printed("%.0f ", f.distance) + unit +
             ", no heading: " + (f.distance_rad < kPi / 2 ? "the same place" : "the antipode");
    }
    return Printed("%.0f ", f.distance) + unit + ", beam " + HeadingText(f.azimuth_deg) +
           ", back " + HeadingText(f.reverse_azimuth_deg) + "; long path " +
           Printed("%.0f ", f.long_path_distance) + unit + ", beam " +
           HeadingText(f.long_path_azimuth_deg);
  }

  void PaintLegend() {
    if (request_.to.empty()) return;
    const double left = Px(0.04);
    const double swatch = Px(0.022);
    const double label_x = left + 2 * swatch + Px(0.02);
    const double gap = Px(0.02);
    std::vector<std::string> labels, figures;
    for (const MapStation& to : request_.to) {
      labels.push_back(to.label);
      figures.push_back(LegendFigures(to));
    }
    // One font size for all lines: the size that lets the widest label and figures fit.
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, Px(kLegendFont));
    double label_width = 0, figures_width = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      cairo_text_extents_t e;
      cairo_text_extents(cr_, labels[i].c_str(), &e);
      label_width = std::max(label_width, e.x_advance);
      cairo_text_extents(cr_, figures[i].c_str(), &e);
      figures_width = std::max(figures_width, e.x_advance);
    }
    const double room = Px(kTextWidth) - (label_x - left) - gap;
    const double scale = std::min(1.0, room / (label_width + figures_width));
    cairo_set_font_size(cr_, Px(kLegendFont) * scale);
    const double figures_x = label_x + label_width * scale + gap;

    double y = centre_y_ + radius_ + Px(kLegendGap);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // Swatches of the short path and of the dashed long path.
      const double line_y = y - Px(0.0055);
      cairo_set_line_width(cr_, Px(0.0042));
      SetColour(cr_, kShortPath);
      cairo_move_to(cr_, left, line_y);
      cairo_line_to(cr_, left + swatch, line_y);
      cairo_stroke(cr_);
      cairo_set_line_width(cr_, Px(0.0030));
      const double dash[] = {Px(0.006), Px(0.004)};
      cairo_set_dash(cr_, dash, 2, 0);
      SetColour(cr_, kLongPath);
      cairo_move_to(cr_, left + swatch + Px(0.008), line_y);
      cairo_line_to(cr_, left + 2 * swatch + Px(0.008), line_y);
      cairo_stroke(cr_);
      cairo_set_dash(cr_, nullptr, 0, 0);
      SetColour(cr_, kMarker);
      cairo_move_to(cr_, label_x, y);
      cairo_show_text(cr_, labels[i].c_str());
      SetColour(cr_, kLabel);
      cairo_move_to(cr_, figures_x, y);
      cairo_show_text(cr_, figures[i].c_str());
      y += Px(kLegendLine);
    }
  }

  cairo_t* cr_;
  const MapRequest& request_;
  double width_;
  double radius_;
  double centre_x_;
  double centre_y_;
  AzimuthalProjection projection_;
};

}  // namespace

PictureSize MapPictureSize(const MapRequest& request) {
  const double w = request.size_px;
  const double legend =
      request.to.empty() ? 0 : kLegendGap + kLegendLine * static_cast<double>(request.to.size());
  const double height = (kTitleBand + kRimLabelBand + 2 * kDiscRadius +
                         std::max(kRimLabelBand, legend) + kBottomMargin) *
                        w;
  return {request.size_px, static_cast<int>(std::ceil(height))};
}

void DrawMap(cairo_t* cr, const MapRequest& request, const Coastlines& coastlines) {
  // Text drawn the same on every surface: cairo resolves a font once, with the options of the
  // surface it first meets, so without options of our own a PNG drawn after an SVG would get
  // the SVG's unhinted glyphs and one drawn first the hinted ones.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  MapPainter(cr, request).Paint(coastlines);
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
