// Renders the screen through the palette into RGB lines and writes them with libpng.
#include "platform/host_headless/png_writer.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <vector>

namespace brelix::platform::headless {

namespace {

constexpr int kTextHeightPx = 400;  // the text mode shows 400 pixel lines

class Picture {
 public:
  Picture(int width, int height, Rgb fill)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}
  void Set(int x, int y, Rgb colour) { pixels_[static_cast<std::size_t>(y) * width_ + x] = colour; }
  int width() const { return width_; }
  int height() const { return height_; }
  const Rgb* Line(int y) const { return &pixels_[static_cast<std::size_t>(y) * width_]; }

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

void DrawGraphics(const Video& video, Picture& picture, int border) {
  std::array<Rgb, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = EgaToRgb(video.PaletteRegister(i));
  for (int y = 0; y < Video::kScreenHeight; ++y) {
    for (int x = 0; x < Video::kScreenWidth; ++x) {
      picture.Set(x + border, y + border, colours[video.PixelAt(x, y)]);
    }
  }
}

void DrawText(const Video& video, Picture& picture, int border) {
  const Font8x16& font = video.RomFont8x16();
  const int rows = video.TextRows();
  const int cell_height = kTextHeightPx / rows;  // 16, or 8 with the 50-row font
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < Video::kTextColumns; ++column) {
      const std::uint8_t character = video.TextCellChar(column, row);
      const std::uint8_t attribute = video.TextCellAttribute(column, row);
      // Bit 7 of the attribute blinks; the picture shows the shown phase.
      const Rgb foreground = EgaToRgb(video.PaletteRegister(attribute & 0x0F));
      const Rgb background = EgaToRgb(video.PaletteRegister((attribute >> 4) & 0x07));
      for (int line = 0; line < cell_height; ++line) {
        // The 8x16 glyphs stand in for the 8x8 font: every other line.
        const int glyph_line = line * 16 / cell_height;
        const std::uint8_t bits = font[character * 16 + glyph_line];
        for (int bit = 0; bit < 8; ++bit) {
          const bool set = (bits >> (7 - bit)) & 1;
          picture.Set(column * 8 + bit + border, row * cell_height + line + border,
                      set ? foreground : background);
        }
      }
    }
  }
}

bool Save(const Picture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width()) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created past this point.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) {
      const Rgb* line = picture.Line(y);
      for (int x = 0; x < picture.width(); ++x) {
        row[static_cast<std::size_t>(x) * 3] = line[x].red;
        row[static_cast<std::size_t>(x) * 3 + 1] = line[x].green;
        row[static_cast<std::size_t>(x) * 3 + 2] = line[x].blue;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) std::remove(path.c_str());
  return ok && closed;
}

}  // namespace

bool WritePng(const Video& video, const std::string& path, int border_px) {
  const int border = border_px > 0 ? border_px : 0;
  const bool graphics = video.IsGraphicsMode();
  const int height = graphics ? Video::kScreenHeight : kTextHeightPx;
  Picture picture(Video::kScreenWidth + 2 * border, height + 2 * border,
                  EgaToRgb(static_cast<std::uint8_t>(video.Overscan() & 0x3F)));
  if (graphics) {
    DrawGraphics(video, picture, border);
  } else {
    DrawText(video, picture, border);
  }
  return Save(picture, path);
}

}  // namespace brelix::platform::headless
