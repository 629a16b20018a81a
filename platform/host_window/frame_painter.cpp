// Turns the video state into pixels for the window.
#include "platform/host_window/frame_painter.h"

#include <array>
#include <cstring>

#include "platform/host_support/colours.h"
#include "platform/pc/video.h"

namespace brelix::platform {
namespace {

// PaintFrame resolves the 16 palette registers and the overscan to ARGB, then either merges the
// four bit planes or draws text cells from the ROM font. The Frame carries its own history: plane
// bytes and colours from the last graphics paint let unchanged lines be skipped, so callers must
// pass the same Frame again with its pixels untouched. Text mode redraws each cell and clears the
// graphics flag, which makes the next graphics paint convert every line.
std::uint32_t Argb(Rgb c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(c.red) << 16) |
         (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

void PaintGraphics(const Video& video, const std::array<std::uint32_t, 16>& colours, Frame& frame) {
  // This must be worked out before the fields below are overwritten. A palette change forces all
  // lines, because the same plane bytes then mean different pixels.
  const bool all_lines = !frame.graphics || frame.colours != colours || frame.planes[0].empty();
  frame.height = Frame::kMaxHeight;
  frame.graphics = true;
  frame.colours = colours;
  constexpr std::size_t kShownBytes = Frame::kMaxHeight * Video::kBytesPerLine;
  for (auto& plane : frame.planes) plane.resize(kShownBytes);
  // Eight pixels at a time: one byte of each plane gives one bit of each pixel's colour index.
  const std::uint8_t* planes[4] = {video.PlaneData(0), video.PlaneData(1), video.PlaneData(2),
                                   video.PlaneData(3)};
  for (int y = 0; y < frame.height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y * Video::kBytesPerLine);
    bool changed = all_lines;
    for (int p = 0; p < 4 && !changed; ++p) {
      changed = std::memcmp(&frame.planes[p][line], planes[p] + line, Video::kBytesPerLine) != 0;
    }
    if (!changed) continue;
    // All four planes are copied, since the comparison above stops at the first one that differs.
    for (int p = 0; p < 4; ++p) {
      std::memcpy(&frame.planes[p][line], planes[p] + line, Video::kBytesPerLine);
    }
    std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(y * Frame::kWidth)];
    // Each byte yields eight pixels, so kBytesPerLine has to equal Frame::kWidth / 8 for a line to
    // be filled exactly.
    for (int byte = 0; byte < Video::kBytesPerLine; ++byte) {
      const std::size_t offset = static_cast<std::size_t>(y * Video::kBytesPerLine + byte);
      const unsigned p0 = planes[0][offset], p1 = planes[1][offset], p2 = planes[2][offset],
                     p3 = planes[3][offset];
      for (int bit = 7; bit >= 0; --bit) {
        // Plane p supplies bit p of the index, and bit 7 is the leftmost pixel. A pixel set in
        // planes 0 and 2 only gets colour 5.
        const unsigned index = ((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                               (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3);
        *out++ = colours[index];
      }
    }
  }
}

void PaintText(const Video& video, const std::array<std::uint32_t, 16>& colours, Frame& frame) {
  constexpr int kCellHeight = 16;
  frame.graphics = false;
  const int rows = video.TextRows();
  // 50 rows use the 8x8 font on a PC; here they take every second line of the 8x16 glyphs.
  const int line_step = rows > Video::kTextRows ? 2 : 1;
  const int cell_height = kCellHeight / line_step;
  // 25 rows of 16 lines and 50 rows of 8 both give 400; the product must not exceed kMaxHeight,
  // for which the pixel buffer is sized.
  frame.height = rows * cell_height;
  const auto& font = video.RomFont8x16();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < Video::kTextColumns; ++column) {
      const std::uint8_t character = video.TextCellChar(column, row);
      const std::uint8_t attribute = video.TextCellAttribute(column, row);
      const std::uint32_t fg = colours[attribute & 0x0F];
      const std::uint32_t bg = colours[(attribute >> 4) & 0x07];  // bit 7 is blink, not colour
      for (int j = 0; j < cell_height; ++j) {
        // Glyphs lie 16 bytes apart: for character 65, line j = 3 and step 2, this reads byte 65 *
        // 16 + 6 = 1046.
        const std::uint8_t bits =
            font[static_cast<std::size_t>(character * kCellHeight + j * line_step)];
        std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(
            (row * cell_height + j) * Frame::kWidth + column * 8)];
        for (int bit = 0; bit < 8; ++bit) out[bit] = (bits & (0x80 >> bit)) != 0 ? fg : bg;
      }
    }
  }
}

}  // namespace

void PaintFrame(const Video& video, Frame& frame) {
  // Sized for 480 lines in either mode, so a mode change never reallocates; in text mode the lines
  // past frame.height keep old pixels and must not be shown.
  frame.pixels.resize(static_cast<std::size_t>(Frame::kWidth * Frame::kMaxHeight));
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i)
    colours[static_cast<std::size_t>(i)] = Argb(EgaToRgb(video.PaletteRegister(i)));
  frame.border = Argb(EgaToRgb(video.Overscan()));
  if (video.IsGraphicsMode()) {
    PaintGraphics(video, colours, frame);
  } else {
    PaintText(video, colours, frame);
  }
}

}  // namespace brelix::platform
