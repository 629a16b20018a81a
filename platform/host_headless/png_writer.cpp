// Writes the screen picture with libpng.
#include "platform/host_headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/host_support/screen_picture.h"

namespace brelix::platform::headless {

namespace {

// Streams the picture into the file one row at a time, as RGB with 8 bits a channel. True needs
// both libpng and the final close to succeed; any failure after the open goes through the same
// cleanup, which also deletes the file.
bool Save(const ScreenPicture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  // Three bytes a pixel, reused for every row: a picture 640 pixels wide takes 1920 bytes.
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width_px()) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created past this point.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width_px()),
                 static_cast<png_uint_32>(picture.height_px()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height_px(); ++y) {
      const textmode::Rgb* line = picture.Line(y);
      for (int x = 0; x < picture.width_px(); ++x) {
        row[static_cast<std::size_t>(x) * 3] = line[x].red;
        row[static_cast<std::size_t>(x) * 3 + 1] = line[x].green;
        row[static_cast<std::size_t>(x) * 3 + 2] = line[x].blue;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    // Reached when a libpng struct could not be created, or when a call above failed and jumped
    // back to setjmp.
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still buffers, so a full disk may show only here; that is why its
  // result counts as well.
  const bool closed = std::fclose(file) == 0;
  // Opening with "wb" has already emptied any earlier file at this path, so a failed run must not
  // leave a truncated PNG there.
  if (!ok || !closed) std::remove(path.c_str());
  return ok && closed;
}

}  // namespace

bool WritePng(const Video& video, const std::string& path, int border_px) {
  return Save(PictureOf(video, border_px), path);
}

std::optional<std::string> WriteScreenshot(const Video& video, const std::string& path,
                                           int border_px) {
  if (WritePng(video, path, border_px)) return std::nullopt;
  return "cannot write " + path;
}

}  // namespace brelix::platform::headless
