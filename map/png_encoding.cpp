// cairo's RGB24 pixels (one 32-bit word per pixel, native byte order) into RGB lines for libpng.
#include "map/png_encoding.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace brelix::map {
namespace {

constexpr int kCompressionLevel = 2;

struct Sink {
  cairo_write_func_t write;
  void* closure;
  bool failed = false;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (sink->failed) return;
  if (sink->write(sink->closure, data, static_cast<unsigned int>(length)) != CAIRO_STATUS_SUCCESS) {
    sink->failed = true;
  }
}

void Flush(png_structp) {}

}  // namespace

cairo_status_t WritePngStream(cairo_surface_t* surface, cairo_write_func_t write, void* closure) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  if (pixels == nullptr || width <= 0 || height <= 0) return CAIRO_STATUS_WRITE_ERROR;

  Sink sink{write, closure};
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp; nothing with a destructor is created past this point, and
  // the verdict is kept in a volatile so that the jump cannot lose it.
  volatile bool ok = png != nullptr && info != nullptr;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &sink, &WriteData, &Flush);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   PNG_FILTER_NONE);  // the choosing costs more than it saves
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const unsigned char* line = pixels + static_cast<std::ptrdiff_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, line + 4 * x, sizeof word);
        png_byte* out = &row[static_cast<std::size_t>(x) * 3];
        out[0] = static_cast<png_byte>(word >> 16);
        out[1] = static_cast<png_byte>(word >> 8);
        out[2] = static_cast<png_byte>(word);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  return ok && !sink.failed ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace brelix::map
