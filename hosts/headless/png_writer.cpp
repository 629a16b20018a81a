// Writes the screen picture with libpng.
#include "hosts/headless/png_writer.h"

#include <png.h>

#include <string_view>
#include <vector>

#include "base/posix_io/output_file.h"
#include "hosts/support/screen_picture.h"

namespace brelix::platform::headless {

namespace {

// libpng's callbacks into the output file. libpng tells of an error by longjmp out of its
// error callback, which here keeps the text for the caller instead of printing it; its warnings
// concern nothing that the picture loses and are dropped.
struct PngSink {
  posix_io::OutputFile* file;
  std::string error;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (!sink->file->Write(std::string_view(reinterpret_cast<const char*>(data), length))) {
    png_error(png, "write error");
  }
}

void FlushNothing(png_structp /*png*/) {}

[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  if (sink->error.empty()) sink->error = message;
  png_longjmp(png, 1);
}

void DropWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The picture through libpng, which reports an error by a longjmp back here: nothing with a
// destructor is made in this function, and nothing it changes is read after the jump.
bool Encode(png_structp png, png_infop info, const ScreenPicture& picture,
            std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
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
  return true;
}

// The reason the picture could not be written, or nothing when it was.
std::optional<std::string> Save(const ScreenPicture& picture, const std::string& path) {
  posix_io::OutputFile file(path);
  if (!file.Opened()) return file.ErrorText();
  PngSink sink{&file, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, &KeepError, &DropWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width_px()) * 3);
  bool encoded = false;
  if (png != nullptr && info != nullptr) {
    png_set_write_fn(png, &sink, &WriteBytes, &FlushNothing);
    encoded = Encode(png, info, picture, row);
  }
  png_destroy_write_struct(&png, &info);
  // A write that failed has its own reason; one of libpng's is told as libpng gives it.
  if (encoded && file.Finish()) return std::nullopt;
  if (file.Error() != 0) return file.ErrorText();
  return sink.error.empty() ? std::string("libpng cannot make the picture")
                            : "libpng: " + sink.error;
}

}  // namespace

bool WritePng(const Video& video, const std::string& path, int border_px) {
  return !Save(PictureOf(video, border_px), path);
}

std::optional<std::string> WriteScreenshot(const Video& video, const std::string& path,
                                           int border_px) {
  if (const std::optional<std::string> error = Save(PictureOf(video, border_px), path)) {
    return "cannot write " + path + ": " + *error;
  }
  return std::nullopt;
}

}  // namespace brelix::platform::headless
