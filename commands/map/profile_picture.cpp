// Draws the profile with cairo: heights exaggerated to fill the frame, the Earth's bulge added
// to the ground so that the ray is a straight line.
#include "commands/map/profile_picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/posix_io/output_file.h"
#include "commands/map/map_file.h"
#include "commands/map/png_encoding.h"

namespace brelix::map {

namespace {

// The margins leave a plot of 910 by 370 units. The 170 below it holds the distance scale and the
// legend, whose first line sits at 430; eight figure lines at 16 apart end at 558, just inside the
// 560.
constexpr double kWidth = 1000, kHeight = 560;
constexpr double kLeft = 70, kRight = 20, kTop = 20, kBottom = 170;

// The closure is the OutputFile, which therefore has to outlive the surface that streams into it.
cairo_status_t WriteToOutput(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<posix_io::OutputFile*>(closure);
  return file->Write(std::string_view(reinterpret_cast<const char*>(data), length))
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

void Draw(cairo_t* cr, const ProfileDrawing& d) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const std::size_t n = d.distance_m.size();
  const double total = d.distance_m.back();
  double low = 1e9, high = -1e9;
  for (std::size_t i = 0; i < n; ++i) {
    // Only the ground sets the bottom of the scale; the top also counts the ray plus the full zone
    // radius, so the zone's upper half always fits.
    low = std::min(low, d.ground_m[i] + d.bulge_m[i]);
    high = std::max({high, d.ground_m[i] + d.bulge_m[i], d.line_of_sight_m[i] + d.f1_radius_m[i]});
  }
  // Down to a multiple of 10 m, then 10 m more: a lowest ground of 123 m gives 110. This also
  // keeps high above low on flat terrain, so y() never divides by zero.
  low = std::floor(low / 10) * 10 - 10;
  // Headroom of 5% of the range: from 110 to 310 m, the top becomes 320.
  high = high + 0.05 * (high - low);
  const double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;
  auto x = [&](double m) { return kLeft + plot_w * m / total; };
  // Cairo's y grows downwards, hence the 1 minus: low lands at 390, high at 20.
  auto y = [&](double h) { return kTop + plot_h * (1 - (h - low) / (high - low)); };
  // Everything of the path inside the frame (the zone's lower half may reach below the ground).
  cairo_save(cr);
  cairo_rectangle(cr, kLeft, kTop, plot_w, plot_h);
  cairo_clip(cr);
  // The ground over the curved Earth, filled grey.
  cairo_move_to(cr, x(0), y(low));
  for (std::size_t i = 0; i < n; ++i)
    cairo_line_to(cr, x(d.distance_m[i]), y(d.ground_m[i] + d.bulge_m[i]));
  // Down to the bottom edge at B, so that closing the path runs along the base and makes the
  // ground a solid area.
  cairo_line_to(cr, x(total), y(low));
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  // The preserving fill keeps the path for the outline stroked next.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The Earth's curve itself, under the ground.
  cairo_move_to(cr, x(0), y(low + d.bulge_m[0]));
  // Drawn from low with the same vertical scale, so this curve shows how much of the ground's
  // height above it is bulge.
  for (std::size_t i = 0; i < n; ++i) cairo_line_to(cr, x(d.distance_m[i]), y(low + d.bulge_m[i]));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The Fresnel zone: 100% dashed, 60% dotted, both sides of the ray.
  auto zone = [&](double part, double dash, double grey) {
    for (double side : {1.0, -1.0}) {
      for (std::size_t i = 0; i < n; ++i) {
        const double h = d.line_of_sight_m[i] + side * part * d.f1_radius_m[i];
        // The move at the first point keeps the upper and lower edges as two separate curves.
        i == 0 ? cairo_move_to(cr, x(d.distance_m[i]), y(h))
               : cairo_line_to(cr, x(d.distance_m[i]), y(h));
      }
      const double dashes[] = {dash, dash};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
    // Back to solid strokes, or the line of sight drawn next would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
  };
  zone(1.0, 8, 0.25);
  zone(0.6, 3, 0.0);
  // The line of sight.
  cairo_move_to(cr, x(0), y(d.line_of_sight_m.front()));
  // Two end points are enough: with the bulge added to the ground, the ray is straight.
  cairo_line_to(cr, x(total), y(d.line_of_sight_m.back()));
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The worst point: a ring and a mark down to the ground; the horizons: ticks on the ground.
  const double wx = x(d.distance_m[d.worst]), wy = y(d.ground_m[d.worst] + d.bulge_m[d.worst]);
  cairo_arc(cr, wx, wy, 7, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // B's horizon is measured from B, so it is turned into a distance from A: 12 km on a 50 km path
  // stands at 38 km.
  for (double at : {d.horizon_a_m, total - d.horizon_b_m}) {
    // A horizon at or beyond either end has no place inside the path and gets no mark.
    if (at <= 0 || at >= total) continue;
    cairo_move_to(cr, x(at), kTop);
    cairo_line_to(cr, x(at), kTop + plot_h);
    const double dashes[] = {2, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // Drops the clip, without which the scales and legend outside the frame would not show. It also
  // brings back the white source set before the save, so black has to be set again.
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The frame and its scales.
  cairo_rectangle(cr, kLeft, kTop, plot_w, plot_h);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  char text[64];
  for (int i = 0; i <= 5; ++i) {
    const double m = total * i / 5;
    std::snprintf(text, sizeof text, "%.1f km", m / 1e3);
    // The first label starts at its mark, the middle ones are moved left by about half their
    // width, and the last by 50 so that it ends near the right edge.
    cairo_move_to(cr, x(m) - (i == 5 ? 50 : i == 0 ? 0 : 20), kTop + plot_h + 16);
    cairo_show_text(cr, text);
    const double h = low + (high - low) * i / 5;
    std::snprintf(text, sizeof text, "%.0f m", h);
    cairo_move_to(cr, 4, y(h) + 4);
    cairo_show_text(cr, text);
  }
  // The legend: the marks, then the figures.
  double ly = kTop + plot_h + 40;
  cairo_move_to(cr, kLeft, ly);
  cairo_show_text(cr,
                  "thick line: line of sight   dashed: first Fresnel zone   dotted: 60% of it   "
                  "ring: worst point   thin dashes: horizons");
  for (const std::string& line : d.legend) {
    ly += 16;
    cairo_move_to(cr, kLeft, ly);
    cairo_show_text(cr, line.c_str());
  }
}

}  // namespace

bool WriteProfilePicture(const std::string& path, const ProfileDrawing& drawing,
                         std::string& error) {
  const std::optional<PictureFormat> format = FormatOfPath(path);
  if (!format) {
    error = "the picture file must end in .png, .svg or .pdf: " + path;
    return false;
  }
  // Draw takes the first and last entries and needs a length between them, so fewer than two
  // points are refused before the file is opened.
  if (drawing.distance_m.size() < 2) {
    error = "no profile to draw";
    return false;
  }
  posix_io::OutputFile file(path);
  if (!file.Opened()) {
    error = "cannot write " + path + ": " + file.ErrorText();
    return false;
  }
  cairo_surface_t* surface = nullptr;
  switch (*format) {
    case PictureFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                           static_cast<int>(kHeight));
      break;
    case PictureFormat::Svg:
      // SVG and PDF go out through the callback as cairo produces them; the PNG is drawn in memory
      // and encoded afterwards.
      surface = cairo_svg_surface_create_for_stream(&WriteToOutput, &file, kWidth, kHeight);
      break;
    case PictureFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(&WriteToOutput, &file, kWidth, kHeight);
      break;
  }
  cairo_t* cr = cairo_create(surface);
  Draw(cr, drawing);
  // Cairo's errors stick to the context, and drawing on a failed one does nothing, so this one
  // check covers the surface's creation and all of Draw.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && *format == PictureFormat::Png) {
    status = WritePngStream(surface, &WriteToOutput, &file);
  }
  // Finishing makes the SVG and PDF surfaces write what they still hold, so it has to come before
  // the surface's status is read and before file.Finish().
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A write error is passed on to file.Finish(), whose ErrorText() can say more than cairo's
  // general status.
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
    error = std::string("cannot draw the profile: ") + cairo_status_to_string(status);
    return false;
  }
  if (!file.Finish()) {
    error = "cannot write " + path + ": " + file.ErrorText();
    return false;
  }
  return true;
}

}  // namespace brelix::map
