// Keeps the canvas's copy of the screen picture and finds what changed in it.
#include "hosts/web/canvas_painter.h"

#include <algorithm>
#include <cstring>

#include "hosts/support/screen_picture.h"

namespace brelix::platform::web {
namespace {

// Keeps in shown_ the pixels the canvas holds and returns, in update_, the smallest rectangle
// around those that changed. Paint chooses between rebuilding the whole picture and converting
// only the changed lines of graphics mode; both paths bring shown_ up to date and end in Send,
// which copies the rectangle out as RGBA. The line path relies on planes_, the plane bytes of the
// last graphics paint, and on painted_generation_. The caller must use the returned update before
// the next Paint, which overwrites it.
constexpr std::size_t kPlaneBytes =
    static_cast<std::size_t>(Video::kScreenHeight) * Video::kBytesPerLine;

std::array<std::uint8_t, 16> PaletteOf(const Video& video) {
  std::array<std::uint8_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = video.PaletteRegister(i);
  return palette;
}

}  // namespace

const CanvasUpdate& CanvasPainter::Paint(const Video& video) {
  const bool graphics = video.IsGraphicsMode();
  const std::array<std::uint8_t, 16> palette = PaletteOf(video);
  const std::uint8_t overscan = video.Overscan();
  // The line path finds changes by plane bytes alone. A new palette recolours pixels without
  // touching those bytes, the border lies outside the lines, and after a text screen or before the
  // first paint planes_ does not hold the last picture.
  if (!painted_ || !graphics || !graphics_ || palette != palette_ || overscan != overscan_ ||
      video.WholeScreenGeneration() > painted_generation_) {
    PaintWhole(video);
  } else {
    PaintChangedLines(video);
  }
  graphics_ = graphics;
  palette_ = palette;
  overscan_ = overscan;
  painted_ = true;
  // Stored only after painting, since RowWritten needs the generation of the paint before this
  // one.
  painted_generation_ = video.Generation();
  update_.border = BorderColour(video);
  return update_;
}

// Any picture, through the picture the PNG is made from; only what differs from the canvas goes.
void CanvasPainter::PaintWhole(const Video& video) {
  const ScreenPicture picture = PictureOf(video, kBorderPx);
  const int width = picture.width_px();
  const int height = picture.height_px();
  // At another size the old pixels sit at other offsets, so comparing them means nothing and every
  // pixel counts as changed.
  const bool resized = width != update_.width_px || height != update_.height_px;
  update_.width_px = width;
  update_.height_px = height;
  shown_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The edges start inside out; if no pixel differs, right stays below left and Send reports an
  // empty rectangle.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const textmode::Rgb* line = picture.Line(y);
    textmode::Rgb* was = &shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) {
      if (!resized && line[x] == was[x]) continue;
      was[x] = line[x];
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Gives the next line paint its bytes to compare with. Text mode needs no copy, as graphics_ is
  // then false and the next paint is whole again.
  if (video.IsGraphicsMode()) {
    for (int p = 0; p < 4; ++p) {
      planes_[static_cast<std::size_t>(p)].assign(video.PlaneData(p),
                                                  video.PlaneData(p) + kPlaneBytes);
    }
  }
  Send(left, top, right, bottom);
}

// Mode 12h with the palette and the border as before: eight pixels from one byte of each plane.
void CanvasPainter::PaintChangedLines(const Video& video) {
  std::array<textmode::Rgb, 16> colours;
  // Paint comes here only when the video's palette equals palette_, so the stored one serves.
  for (std::size_t i = 0; i < 16; ++i) colours[i] = textmode::EgaToRgb(palette_[i]);
  const std::uint8_t* planes[4] = {video.PlaneData(0), video.PlaneData(1), video.PlaneData(2),
                                   video.PlaneData(3)};
  const int width = update_.width_px;
  int top = Video::kScreenHeight, bottom = -1;
  int left_byte = Video::kBytesPerLine, right_byte = -1;
  for (int y = 0; y < Video::kScreenHeight; ++y) {
    // A cell row that nothing wrote to since the last paint is as it was.
    const int row = y / Video::kCellHeight;
    if (!RowWritten(video, row)) {
      // Moves to the row's last line, and the loop's own step then enters the next row. With cells
      // of 16 lines, y = 32 would become 47, then 48.
      y = (row + 1) * Video::kCellHeight - 1;
      continue;
    }
    const std::size_t line = static_cast<std::size_t>(y) * Video::kBytesPerLine;
    bool changed = false;
    // A written cell may hold the same bytes as before, so the lines are still compared.
    for (std::size_t p = 0; p < 4 && !changed; ++p) {
      changed = std::memcmp(&planes_[p][line], planes[p] + line, Video::kBytesPerLine) != 0;
    }
    if (!changed) continue;
    top = std::min(top, y);
    bottom = y;
    // Only the columns that changed go to the canvas: a cursor's cell, the clock's.
    for (int byte = 0; byte < Video::kBytesPerLine; ++byte) {
      const std::size_t at = line + static_cast<std::size_t>(byte);
      for (std::size_t p = 0; p < 4; ++p) {
        if (planes_[p][at] == planes[p][at]) continue;
        left_byte = std::min(left_byte, byte);
        right_byte = std::max(right_byte, byte);
      }
    }
    // Must come after the search for changed columns, which would otherwise find no difference.
    for (std::size_t p = 0; p < 4; ++p) {
      std::memcpy(&planes_[p][line], planes[p] + line, Video::kBytesPerLine);
    }
    textmode::Rgb* out =
        &shown_[static_cast<std::size_t>(y + kBorderPx) * static_cast<std::size_t>(width) +
                kBorderPx];
    for (int byte = 0; byte < Video::kBytesPerLine; ++byte) {
      const std::size_t at = line + static_cast<std::size_t>(byte);
      const unsigned p0 = planes[0][at], p1 = planes[1][at], p2 = planes[2][at], p3 = planes[3][at];
      // Bit 7 is the leftmost pixel, and plane 0 gives the lowest bit of the colour: a pixel set
      // in planes 0 and 2 only has colour 5.
      for (int bit = 7; bit >= 0; --bit) {
        const unsigned index = ((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                               (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3);
        *out++ = colours[index];
      }
    }
  }
  if (bottom < 0) {
    Send(0, 0, -1, -1);
    return;
  }
  // Bytes become pixels, eight to each, moved in by the border: a change in byte 3 alone gives
  // columns 40 to 47.
  Send(kBorderPx + left_byte * 8, top + kBorderPx, kBorderPx + right_byte * 8 + 7,
       bottom + kBorderPx);
}

bool CanvasPainter::RowWritten(const Video& video, int row) const {
  for (int column = 0; column < Video::kTextColumns; ++column) {
    // Strictly greater, because a cell written at the stored generation was already in that paint.
    if (video.CellGeneration(column, row) > painted_generation_) return true;
  }
  return false;
}

// All four edges are inclusive, so a single pixel has left equal to right and a width of 1.
// Reversed edges mean that nothing changed.
void CanvasPainter::Send(int left, int top, int right, int bottom) {
  update_.rgba.clear();
  if (right < left || bottom < top) {
    update_.x = update_.y = update_.w = update_.h = 0;
    return;
  }
  update_.x = left;
  update_.y = top;
  update_.w = right - left + 1;
  update_.h = bottom - top + 1;
  update_.rgba.resize(static_cast<std::size_t>(update_.w) * static_cast<std::size_t>(update_.h) *
                      4);
  const auto width = static_cast<std::size_t>(update_.width_px);
  std::uint8_t* out = update_.rgba.data();
  for (int y = top; y <= bottom; ++y) {
    // Lines in shown_ are a whole picture width apart, while rgba holds the rectangle's lines
    // packed with no gap.
    const textmode::Rgb* line = &shown_[static_cast<std::size_t>(y) * width];
    for (int x = left; x <= right; ++x) {
      *out++ = line[x].red;
      *out++ = line[x].green;
      *out++ = line[x].blue;
      *out++ = 0xFF;
    }
  }
}

}  // namespace brelix::platform::web
