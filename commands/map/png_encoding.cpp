// cairo's RGB24 pixels (one 32-bit word per pixel, native byte order) into RGB lines for libpng.
#include "commands/map/png_encoding.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace brelix::map {
namespace {

// zlib's level for speed where the file grows by at most 10% on zlib's default level 6: on the
// 1024-pixel map with land and the grey line, level 2 writes 370 KB in 14.6 ms, level 6 342 KB in
// 30.2 ms (level 1: 376 KB, +9.9%, in 13.9 ms, too close to the bound).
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

struct Image {
  const unsigned char* pixels;
  int width;
  int height;
  int stride;
};

// The whole PNG, with libpng's errors caught here. Only the arguments live across the setjmp:
// with the image's figures as locals beside it, GCC 12 for aarch64 stopped with an internal
// error on them.
bool EncodeImage(png_structp png, png_infop info, const Image& image, png_byte* row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE,
                 PNG_FILTER_NONE);  // the choosing costs more than it saves
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* line = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t word;
      std::memcpy(&word, line + 4 * x, sizeof word);
      png_byte* out = &row[static_cast<std::size_t>(x) * 3];
      out[0] = static_cast<png_byte>(word >> 16);
      out[1] = static_cast<png_byte>(word >> 8);
      out[2] = static_cast<png_byte>(word);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

cairo_status_t WritePngStream(cairo_surface_t* surface, cairo_write_func_t write, void* closure) {
  cairo_surface_flush(surface);
  const Image image{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface),
                    cairo_image_surface_get_stride(surface)};
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    return CAIRO_STATUS_WRITE_ERROR;
  }

  Sink sink{write, closure};
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  if (ok) {
    // libpng reports errors by longjmp into EncodeImage, past nothing with a destructor.
    png_set_write_fn(png, &sink, &WriteData, &Flush);
    ok = EncodeImage(png, info, image, row.data());
  }
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  return ok && !sink.failed ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace brelix::map
