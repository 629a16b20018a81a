// Renders the screen through the palette: mode 12h pixel by pixel, the text mode cell by cell
// with the ROM font.
#include "hosts/support/screen_picture.h"

#include <array>

namespace brelix::platform {

namespace {

constexpr int kTextHeightPx = 400;  // the text mode shows 400 pixel lines

void DrawGraphics(const Video& video, ScreenPicture& picture, int border) {
  std::array<textmode::Rgb, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = textmode::EgaToRgb(video.PaletteRegister(i));
  for (int y = 0; y < Video::kScreenHeight; ++y) {
    for (int x = 0; x < Video::kScreenWidth; ++x) {
      picture.Set(x + border, y + border, colours[video.PixelAt(x, y)]);
    }
  }
}

void DrawText(const Video& video, ScreenPicture& picture, int border) {
  const Font8x16& font = video.RomFont8x16();
  const int rows = video.TextRows();
  const int cell_height = kTextHeightPx / rows;  // 16, or 8 with the 50-row font
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < Video::kTextColumns; ++column) {
      const std::uint8_t character = video.TextCellChar(column, row);
      const std::uint8_t attribute = video.TextCellAttribute(column, row);
      // Bit 7 of the attribute blinks; the picture shows the shown phase.
      const textmode::Rgb foreground = textmode::EgaToRgb(video.PaletteRegister(attribute & 0x0F));
      const textmode::Rgb background =
          textmode::EgaToRgb(video.PaletteRegister((attribute >> 4) & 0x07));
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

}  // namespace

textmode::Rgb BorderColour(const Video& video) {
  return textmode::EgaToRgb(static_cast<std::uint8_t>(video.Overscan() & 0x3F));
}

ScreenPicture PictureOf(const Video& video, int border_px) {
  const int border = border_px > 0 ? border_px : 0;
  const bool graphics = video.IsGraphicsMode();
  const int height = graphics ? Video::kScreenHeight : kTextHeightPx;
  ScreenPicture picture(Video::kScreenWidth + 2 * border, height + 2 * border, BorderColour(video));
  if (graphics) {
    DrawGraphics(video, picture, border);
  } else {
    DrawText(video, picture, border);
  }
  return picture;
}

}  // namespace brelix::platform
