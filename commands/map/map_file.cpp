// The map into a file: cairo draws onto an image (PNG), an SVG or a PDF surface whose bytes go
// into the output file (a new file renamed into place, or a device or FIFO written in place).
#include "commands/map/map_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/posix_io/output_file.h"
#include "commands/map/map_layout.h"
#include "commands/map/png_encoding.h"

namespace brelix::map {
namespace {

// Only the ASCII letters A to Z change, whatever the locale; the bytes of a UTF-8 name pass
// through as they are.
std::string LowerCase(std::string text) {
  for (char& ch : text) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return text;
}

// cairo's write function into the output file.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<posix_io::OutputFile*>(closure);
  const std::string_view bytes(reinterpret_cast<const char*>(data), length);
  // A failed write must come back as this status and no other: WriteMapFile tells it from a
  // drawing error and then takes its message from the file.
  return file->Write(bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::string CannotWrite(const std::string& path, const posix_io::OutputFile& file) {
  return "cannot write " + path + ": " + file.ErrorText();
}

}  // namespace

// A dot counts only after the last slash: in "maps.png/out" the dot belongs to the directory, so
// there is no format. A name without a dot, or one that ends in it, gives none either.
std::optional<PictureFormat> FormatOfPath(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string extension = LowerCase(path.substr(dot + 1));
  if (extension == "png") return PictureFormat::Png;
  if (extension == "svg") return PictureFormat::Svg;
  if (extension == "pdf") return PictureFormat::Pdf;
  return std::nullopt;
}

// Names match in lower case only. Landscape swaps the sides, so a4 becomes 841.890 wide and
// 595.276 high; an unknown name stays empty and skips the swap.
std::optional<PaperSize> PaperNamed(std::string_view name, bool landscape) {
  std::optional<PaperSize> paper;
  if (name == "a4") paper = kA4;
  if (name == "a3") paper = kA3;
  if (name == "letter") paper = kLetter;
  if (paper && landscape) std::swap(paper->width_pt, paper->height_pt);
  return paper;
}

namespace {
constexpr double kPageMargin_pt = 36;  // half an inch, inside what printers reach
}  // namespace

// Takes off the same margins as FitOnPage, so a picture of this shape fills the page. Upright A4
// gives 769.89 / 523.276, about 1.47; on its side it gives about 0.68, and LayOutMap takes a value
// below 1 as landscape.
double PageAspect(PaperSize paper) {
  return (paper.height_pt - 2 * kPageMargin_pt) / (paper.width_pt - 2 * kPageMargin_pt);
}

PageFit FitOnPage(PictureSize picture, PaperSize paper) {
  const double margin_pt = kPageMargin_pt;
  // The tighter side sets the scale. A picture of 1000 by 2000 on A4 has 0.523 by width and 0.385
  // by height; 0.385 wins, and the left edge falls at (595.276 - 384.945) / 2, about 105 points.
  const double scale = std::min((paper.width_pt - 2 * margin_pt) / picture.width_px,
                                (paper.height_pt - 2 * margin_pt) / picture.height_px);
  return {scale, (paper.width_pt - scale * picture.width_px) / 2, margin_pt};
}

namespace {

// The PDF page: white paper, the map on it as on the screen.
void DrawMapPage(cairo_t* cr, const MapRequest& request, const Coastlines& coastlines,
                 PictureSize size, PaperSize paper) {
  // Painted before the clip is set, so the white reaches the margins too.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const PageFit fit = FitOnPage(size, paper);
  // The shift comes before the scale because left_pt and top_pt are in points; after it they would
  // be shrunk by the scale.
  cairo_translate(cr, fit.left_pt, fit.top_pt);
  cairo_scale(cr, fit.scale, fit.scale);
  // In picture pixels now, so the clip keeps whatever DrawMap paints past the picture's edge out
  // of the margins.
  cairo_rectangle(cr, 0, 0, size.width_px, size.height_px);
  cairo_clip(cr);
  DrawMap(cr, request, coastlines);
}

// The closure is the std::string to append to; the length is passed on because PNG data holds zero
// bytes.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Works byte by byte: no byte of a multi-byte UTF-8 character equals one of these four, so such
// characters come through whole.
void AppendEscaped(const std::string& text, std::string& out) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Expects components from 0 to 1, which give two hex digits each: 0.5 becomes 127.5, rounded to
// 128, written 80.
std::string Rgb(MapColour c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.red * 255)),
                static_cast<int>(std::lround(c.green * 255)),
                static_cast<int>(std::lround(c.blue * 255)));
  return text;
}

// The map's texts as SVG text elements in one group that names the font, each halo a stroke
// painted under its letters.
std::string SvgTextElements(const std::vector<SvgText>& texts) {
  std::string out = "<g font-family=\"";
  out += kMapFontFamily;
  // Without xml:space the double spaces inside a text would collapse to one.
  out += "\" xml:space=\"preserve\" stroke-linejoin=\"round\">\n";
  for (const SvgText& t : texts) {
    out += "<text x=\"" + Number(t.x) + "\" y=\"" + Number(t.y) + "\" font-size=\"" +
           Number(t.size) + "\"";
    if (t.bold) out += " font-weight=\"bold\"";
    out += " fill=\"" + Rgb(t.colour) + "\"";
    if (t.alpha < 1) out += " fill-opacity=\"" + Number(t.alpha) + "\"";
    if (t.halo) {
      // SVG paints the fill first by default, and the halo would then cover the inner edge of the
      // letters.
      out += " stroke=\"" + Rgb(t.halo_colour) + "\" stroke-opacity=\"" + Number(t.halo_alpha) +
             "\" stroke-width=\"" + Number(t.halo_width) + "\" paint-order=\"stroke\"";
    }
    out += ">";
    AppendEscaped(t.text, out);
    out += "</text>\n";
  }
  out += "</g>\n";
  return out;
}

}  // namespace

bool MapPngBytes(const MapRequest& request, const Coastlines& coastlines, std::string& bytes,
                 std::string& error) {
  const PictureSize size = MapPictureSize(request);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
  cairo_t* cr = cairo_create(surface);
  DrawMap(cr, request, coastlines);
  // Read before the context is destroyed. It also holds a failure to create the surface, since
  // cairo hands back an object in an error state instead of null.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  bytes.clear();
  if (status == CAIRO_STATUS_SUCCESS) status = WritePngStream(surface, &AppendToString, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot draw the map: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool WriteMapFile(const std::string& path, const MapRequest& request, const Coastlines& coastlines,
                  std::string& error, PaperSize paper) {
  // Checked before the output file is opened, so a wrong extension touches nothing on disk.
  const std::optional<PictureFormat> format = FormatOfPath(path);
  if (!format) {
    error = "the map file must end in .png, .svg or .pdf: " + path;
    return false;
  }
  const PictureSize size = MapPictureSize(request);
  // Must outlive the surface: a PDF surface keeps its address and writes to it until it is
  // finished.
  posix_io::OutputFile file(path);
  if (!file.Opened()) {
    error = CannotWrite(path, file);
    return false;
  }
  cairo_surface_t* surface = nullptr;
  std::string svg;  // an SVG is kept whole, for its text elements before its end
  std::vector<SvgText> texts;
  switch (*format) {
    case PictureFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px);
      break;
    case PictureFormat::Svg:
      surface =
          cairo_svg_surface_create_for_stream(&AppendToString, &svg, size.width_px, size.height_px);
      // Width and height in pixels, as --size gives them (cairo's default unit is the point).
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
      break;
    case PictureFormat::Pdf:
      surface =
          cairo_pdf_surface_create_for_stream(&WriteToFile, &file, paper.width_pt, paper.height_pt);
      break;
  }
  cairo_t* cr = cairo_create(surface);
  if (*format == PictureFormat::Pdf) {
    DrawMapPage(cr, request, coastlines, size, paper);
  } else {
    DrawMap(cr, request, coastlines, *format == PictureFormat::Svg ? &texts : nullptr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && *format == PictureFormat::Png) {
    // The pixels have to be encoded before cairo_surface_finish, which ends access to them.
    status = WritePngStream(surface, &WriteToFile, &file);
  }
  cairo_surface_finish(surface);  // an SVG surface writes its end here
  // Errors from writing the end show up only now; an earlier error is kept, as the first cause.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS && *format == PictureFormat::Svg) {
    // Put just before the root's closing tag, the texts are still inside the picture and lie on
    // top of all that cairo drew.
    const std::size_t end = svg.rfind("</svg>");
    if (end != std::string::npos) svg.insert(end, SvgTextElements(texts));
    if (!file.Write(svg)) status = CAIRO_STATUS_WRITE_ERROR;
  }
  // A write error passes on to Finish, so that the message is the file's own reason; this counts
  // on Finish returning false after a failed Write. A drawing error returns here without Finish,
  // which leaves the target as it was.
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
    error = std::string("cannot draw the map: ") + cairo_status_to_string(status);
    return false;
  }
  if (!file.Finish()) {
    error = CannotWrite(path, file);
    return false;
  }
  return true;
}

}  // namespace brelix::map
