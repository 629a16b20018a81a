// Turns video memory into the window's pixels, painting again only the bytes and cells that
// changed since the last paint.
#include "hosts/window/frame_painter.h"

#include <algorithm>
#include <cstring>

#include "hosts/support/colours.h"
#include "platform/video.h"

namespace brelix::platform {
namespace {

// Paint first checks whether something that shapes the entire picture has changed. If so, it works
// out scale and origin again, converts the sixteen palette colours and fills the target with the
// border colour. PaintGraphics or PaintText then finds the changed part, expands it to colour
// indexes in a line buffer and passes that to PutLine, which scales and stores the pixels. In mode
// 12h the target itself is the record of what was painted, read back through Shows; in text mode
// cells_ is. The target must therefore keep its pixels between calls, or the caller must ask for
// everything.
constexpr int kBandLines = 16;  // a text row: the unit in which changed parts are reported
constexpr int kCellHeight = 16;

std::uint32_t RgbOf(std::uint8_t ega) {
  const textmode::Rgb c = textmode::EgaToRgb(ega);
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
         c.blue;
}

// One pixel in the target's format, in the byte order of this machine as SDL keeps it.
void Put(std::uint8_t* at, int bytes_per_pixel, std::uint32_t pixel) {
  switch (bytes_per_pixel) {
    case 4:
      std::memcpy(at, &pixel, 4);
      return;
    case 3:
      // No integer type has three bytes, so they are stored singly, lowest first: 0x123456 becomes
      // 56 34 12.
      at[0] = static_cast<std::uint8_t>(pixel);
      at[1] = static_cast<std::uint8_t>(pixel >> 8);
      at[2] = static_cast<std::uint8_t>(pixel >> 16);
      return;
    case 2: {
      const auto value = static_cast<std::uint16_t>(pixel);
      std::memcpy(at, &value, 2);
      return;
    }
    default:
      *at = static_cast<std::uint8_t>(pixel);
      return;
  }
}

// The pixel at `at` as Put wrote it, and the part of a pixel value that Put writes.
std::uint32_t Get(const std::uint8_t* at, int bytes_per_pixel) {
  switch (bytes_per_pixel) {
    case 4: {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, at, 4);
      return pixel;
    }
    case 3:
      return at[0] | (static_cast<std::uint32_t>(at[1]) << 8) |
             (static_cast<std::uint32_t>(at[2]) << 16);
    case 2: {
      std::uint16_t value = 0;
      std::memcpy(&value, at, 2);
      return value;
    }
    default:
      return *at;
  }
}

// Put drops the high bytes of a value in narrow formats, so a comparison must drop them too, or
// Shows would report a difference at every paint. Two bytes give the mask 0xFFFF; four skip the
// shift, which would be undefined at 32.
std::uint32_t Narrowed(std::uint32_t pixel, int bytes_per_pixel) {
  return bytes_per_pixel >= 4 ? pixel : pixel & ((1u << (8 * bytes_per_pixel)) - 1);
}

}  // namespace

FramePainter::Placement FramePainter::PlacementIn(int target_width, int target_height,
                                                  int screen_height_px) {
  Placement placement;
  // A 1920x1080 target and 480 lines give min(3, 2) = 2, so left is 320 and top is 60. A target
  // smaller than the screen still gets scale 1, and its origin turns negative: width 600 gives
  // left -20. The painting methods clip for that case.
  placement.scale = std::max(1, std::min(target_width / kWidth, target_height / screen_height_px));
  placement.left = (target_width - kWidth * placement.scale) / 2;
  placement.top = (target_height - screen_height_px * placement.scale) / 2;
  return placement;
}

std::optional<FramePainter::ScreenPoint> FramePainter::ScreenPointAt(int x, int y, int target_width,
                                                                     int target_height,
                                                                     int screen_height_px) {
  const Placement p = PlacementIn(target_width, target_height, screen_height_px);
  // This test comes before the division because integer division rounds towards zero: at scale 2,
  // one pixel left of the screen would give -1 / 2 = 0 and pass for column 0.
  if (x < p.left || y < p.top) return std::nullopt;
  const ScreenPoint point{(x - p.left) / p.scale, (y - p.top) / p.scale};
  if (point.x_px >= kWidth || point.y_px >= screen_height_px) return std::nullopt;
  return point;
}

const std::vector<PaintedRect>& FramePainter::Paint(const Video& video, const PaintTarget& target,
                                                    bool everything) {
  rects_.clear();
  // Nothing remembered is updated here, so the next usable target still gets the changes missed
  // meanwhile.
  if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return rects_;
  const bool graphics = video.IsGraphicsMode();
  // 50 text rows take every second line of the 8x16 glyphs: 400 lines either way.
  const int height = graphics ? kMaxHeight : Video::kTextRows * kCellHeight;
  std::array<std::uint8_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = video.PaletteRegister(i);
  // A mode set clears the planes without marking their cells: it counts as a change of all.
  const bool all = everything || !painted_ || &video != video_ ||
                   video.WholeScreenGeneration() > painted_generation_ || graphics != graphics_ ||
                   height != height_ || palette != palette_ || video.Overscan() != overscan_ ||
                   (!graphics && video.TextRows() != text_rows_) || target.width != target_width_ ||
                   target.height != target_height_;
  if (all) {
    graphics_ = graphics;
    height_ = height;
    palette_ = palette;
    overscan_ = video.Overscan();
    text_rows_ = video.TextRows();
    target_width_ = target.width;
    target_height_ = target.height;
    const Placement placement = PlacementIn(target.width, target.height, height);
    scale_ = placement.scale;
    left_ = placement.left;
    top_ = placement.top;
    // Converting once here keeps the std::function call out of the pixel loops. Partial paints
    // reuse these values, so a target of the same size but another pixel format must come with
    // `everything` set.
    for (std::size_t i = 0; i < 16; ++i) mapped_[i] = target.map(RgbOf(palette[i]));
    const std::uint32_t border = target.map(RgbOf(overscan_));
    for (int y = 0; y < target.height; ++y) {
      std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
      for (int x = 0; x < target.width; ++x)
        Put(row + x * target.bytes_per_pixel, target.bytes_per_pixel, border);
    }
    // This covers the whole target, so the two paint methods add no rectangles of their own when
    // `all` is set.
    rects_.push_back({0, 0, target.width, target.height});
  }
  if (graphics) {
    PaintGraphics(video, target, all);
  } else {
    PaintText(video, target, all);
  }
  painted_ = true;
  video_ = &video;
  painted_generation_ = video.Generation();
  return rects_;
}

void FramePainter::PaintGraphics(const Video& video, const PaintTarget& target, bool all) {
  const std::uint8_t* planes[4] = {video.PlaneData(0), video.PlaneData(1), video.PlaneData(2),
                                   video.PlaneData(3)};
  // Indexed by screen x, not from the start of the changed span; entries outside that span may be
  // left from earlier lines and must not be painted.
  std::array<std::uint8_t, kWidth> line{};
  constexpr int kBytes = Video::kBytesPerLine;
  for (int band = 0; band < kMaxHeight; band += kBandLines) {
    // Only the cells written since the last paint can show something new; the picture itself
    // then tells which of their bytes did.
    const int row = band / kBandLines;
    int first_written = 0, last_written = kBytes - 1;
    if (!all) {
      // An empty span: first past the end and last at -1, so that min works and a negative last
      // means no cell was written. Cells between the outermost written ones are decoded too:
      // writes in columns 3 and 70 give the span 3 to 70.
      first_written = kBytes;
      last_written = -1;
      for (int column = 0; column < kBytes; ++column) {
        if (video.CellGeneration(column, row) <= painted_generation_) continue;
        first_written = std::min(first_written, column);
        last_written = column;
      }
      if (last_written < 0) continue;
    }
    int band_first = kBytes, band_last = -1;
    for (int y = band; y < band + kBandLines; ++y) {
      const std::size_t offset = static_cast<std::size_t>(y) * kBytes;
      // Eight pixels a byte: one bit of each plane gives one bit of each pixel's colour index.
      for (int byte = first_written; byte <= last_written; ++byte) {
        const std::size_t at = offset + static_cast<std::size_t>(byte);
        const unsigned p0 = planes[0][at], p1 = planes[1][at], p2 = planes[2][at],
                       p3 = planes[3][at];
        // Bit 7 is the leftmost pixel: in byte 2 it goes to line[16]. With planes 0 and 2 set
        // there and 1 and 3 clear, its colour index is 5.
        for (int bit = 7; bit >= 0; --bit) {
          line[static_cast<std::size_t>(byte * 8 + 7 - bit)] =
              static_cast<std::uint8_t>(((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                                        (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3));
        }
      }
      int first = first_written, last = last_written;
      if (!all) {
        while (first <= last && Shows(target, y, first * 8, line.data())) ++first;
        // Past this check the byte at `first` is known to differ, so the loop that moves `last`
        // back stops there at the latest and needs no bound of its own.
        if (first > last) continue;
        while (Shows(target, y, last * 8, line.data())) --last;
      }
      PutLine(target, y, first * 8, (last + 1) * 8, line.data());
      band_first = std::min(band_first, first);
      band_last = std::max(band_last, last);
    }
    // One rectangle spans the band's full 16 lines and the widest extent found in them, so it may
    // include pixels that were not repainted.
    if (band_last >= 0 && !all)
      AddRect(target, band_first * 8, band, (band_last + 1) * 8, band + kBandLines);
  }
}

bool FramePainter::Shows(const PaintTarget& target, int y, int x0, const std::uint8_t* line) const {
  const int bpp = target.bytes_per_pixel;
  // One target pixel stands for each scaled block, its top left one, since PutLine fills the block
  // with a single colour. Pixels off the target count as shown, as there is nothing to paint for
  // them.
  const int out_y = top_ + y * scale_;
  if (out_y < 0 || out_y >= target.height) return true;
  const std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(out_y) * target.pitch;
  for (int x = x0; x < x0 + 8; ++x) {
    const int out_x = left_ + x * scale_;
    if (out_x < 0 || out_x >= target.width) continue;
    if (Get(row + out_x * bpp, bpp) != Narrowed(mapped_[line[x]], bpp)) return false;
  }
  return true;
}

void FramePainter::PaintText(const Video& video, const PaintTarget& target, bool all) {
  const int rows = video.TextRows();
  const int line_step = rows > Video::kTextRows ? 2 : 1;
  const int cell_height = kCellHeight / line_step;
  // Sized for the largest row count, so switching between 25 and 50 rows keeps the buffer; the
  // switch itself forces a full paint, which refills the rows in use. Each cell takes two bytes,
  // character then attribute.
  cells_.resize(static_cast<std::size_t>(Video::kTextColumns) * Video::kMaxTextRows * 2);
  const auto& font = video.RomFont8x16();
  std::array<std::uint8_t, kWidth> line{};
  for (int row = 0; row < rows; ++row) {
    int first = Video::kTextColumns, last = -1;
    for (int column = 0; column < Video::kTextColumns; ++column) {
      const std::size_t cell = (static_cast<std::size_t>(row) * Video::kTextColumns + column) * 2;
      const std::uint8_t character = video.TextCellChar(column, row);
      const std::uint8_t attribute = video.TextCellAttribute(column, row);
      if (!all && cells_[cell] == character && cells_[cell + 1] == attribute) continue;
      // Recorded before drawing, because the loops below read characters and attributes from
      // cells_. Unchanged cells between the first and last changed ones are drawn again from the
      // same record.
      cells_[cell] = character;
      cells_[cell + 1] = attribute;
      first = std::min(first, column);
      last = column;
    }
    if (last < 0) continue;
    for (int j = 0; j < cell_height; ++j) {
      for (int column = first; column <= last; ++column) {
        const std::size_t cell = (static_cast<std::size_t>(row) * Video::kTextColumns + column) * 2;
        const std::uint8_t attribute = cells_[cell + 1];
        // Attribute 0x1E gives foreground 14 on background 1.
        const std::uint8_t fg = attribute & 0x0F;
        const std::uint8_t bg = (attribute >> 4) & 0x07;  // bit 7 is blink, not colour
        // Character 65 at j = 3 reads font byte 65 * 16 + 3 = 1043 with 25 rows, and 1046 with 50,
        // where the step is 2.
        const std::uint8_t bits =
            font[static_cast<std::size_t>(cells_[cell] * kCellHeight + j * line_step)];
        for (int bit = 0; bit < 8; ++bit) {
          line[static_cast<std::size_t>(column * 8 + bit)] = (bits & (0x80 >> bit)) != 0 ? fg : bg;
        }
      }
      PutLine(target, row * cell_height + j, first * 8, (last + 1) * 8, line.data());
    }
    if (!all)
      AddRect(target, first * 8, row * cell_height, (last + 1) * 8, (row + 1) * cell_height);
  }
}

void FramePainter::PutLine(const PaintTarget& target, int y, int x0, int x1,
                           const std::uint8_t* line) {
  const int bpp = target.bytes_per_pixel;
  const int out_x0 = std::max(0, left_ + x0 * scale_);
  const int out_x1 = std::min(target.width, left_ + x1 * scale_);
  if (out_x0 >= out_x1) return;
  std::uint8_t* painted = nullptr;  // the first line of the scaled lines, copied to the others
  for (int s = 0; s < scale_; ++s) {
    const int out_y = top_ + y * scale_ + s;
    if (out_y < 0 || out_y >= target.height) continue;
    std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(out_y) * target.pitch;
    if (painted != nullptr) {
      std::memcpy(row + out_x0 * bpp, painted + out_x0 * bpp,
                  static_cast<std::size_t>((out_x1 - out_x0) * bpp));
      continue;
    }
    for (int out_x = out_x0; out_x < out_x1; ++out_x) {
      // With left_ 320 and scale 2, target pixels 336 and 337 both take screen pixel 8. Clipping
      // starts out_x no lower than left_, so the quotient is not negative.
      const int x = (out_x - left_) / scale_;
      Put(row + out_x * bpp, bpp, mapped_[line[x]]);
    }
    painted = row;
  }
}

void FramePainter::AddRect(const PaintTarget& target, int x0, int y0, int x1, int y1) {
  const int left = std::max(0, left_ + x0 * scale_);
  const int top = std::max(0, top_ + y0 * scale_);
  const int right = std::min(target.width, left_ + x1 * scale_);
  const int bottom = std::min(target.height, top_ + y1 * scale_);
  // Clipping can leave nothing when the part lies off the target; an empty rectangle is not
  // reported.
  if (left < right && top < bottom) rects_.push_back({left, top, right - left, bottom - top});
}

}  // namespace brelix::platform
