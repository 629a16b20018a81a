// The map into a file: cairo draws onto an image (PNG) or an SVG surface whose bytes go into the
// output file (a new file renamed into place, or a device or FIFO written in place).
#include "map/map_file.h"

#include <cairo-svg.h>

#include <cstring>
#include <string_view>

#include "map/png_encoding.h"
#include "posix_io/output_file.h"

namespace brelix::map {
namespace {

std::string LowerCase(std::string text) {
  for (char& ch : text) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return text;
}

// cairo's write function into the output file.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<posix_io::OutputFile*>(closure);
  const std::string_view bytes(reinterpret_cast<const char*>(data), length);
  return file->Write(bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::string CannotWrite(const std::string& path, int error_number) {
  return "cannot write " + path + ": " + std::strerror(error_number);
}

}  // namespace

std::optional<PictureFormat> FormatOfPath(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string extension = LowerCase(path.substr(dot + 1));
  if (extension == "png") return PictureFormat::Png;
  if (extension == "svg") return PictureFormat::Svg;
  return std::nullopt;
}

bool WriteMapFile(const std::string& path, const MapRequest& request, const Coastlines& coastlines,
                  std::string& error) {
  const std::optional<PictureFormat> format = FormatOfPath(path);
  if (!format) {
    error = "the map file must end in .png or .svg: " + path;
    return false;
  }
  const PictureSize size = MapPictureSize(request);
  posix_io::OutputFile file(path);
  if (!file.Opened()) {
    error = CannotWrite(path, file.Error());
    return false;
  }
  cairo_surface_t* surface =
      *format == PictureFormat::Png
          ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width_px, size.height_px)
          : cairo_svg_surface_create_for_stream(&WriteToFile, &file, size.width_px, size.height_px);
  cairo_t* cr = cairo_create(surface);
  DrawMap(cr, request, coastlines);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && *format == PictureFormat::Png) {
    status = WritePngStream(surface, &WriteToFile, &file);
  }
  cairo_surface_finish(surface);  // an SVG surface writes its end here
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
    error = std::string("cannot draw the map: ") + cairo_status_to_string(status);
    return false;
  }
  if (!file.Finish()) {
    error = CannotWrite(path, file.Error());
    return false;
  }
  return true;
}

}  // namespace brelix::map
