// Paints the emulated screen into a picture of 8 to 32-bit pixels (the window's own surface),
// scaled by a whole factor and centred on the overscan colour: mode 12h through the palette,
// mode 03h as text cells in the ROM font. It paints again only what changed: in mode 12h the
// bytes of the cells written since the last paint whose pixels differ from the picture's, in
// mode 03h the cells that differ from those it painted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brelix::platform {

class Video;

// Where to paint: `pixels` holds `height` lines of `pitch` bytes, each pixel `bytes_per_pixel`
// bytes in the picture's own format, which `map` gives for a colour 0xRRGGBB.
struct PaintTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int bytes_per_pixel = 4;
  int width = 0;
  int height = 0;
  std::function<std::uint32_t(std::uint32_t rgb)> map;
};

struct PaintedRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class FramePainter {
 public:
  static constexpr int kWidth = 640;      // pixels of a screen line, both modes
  static constexpr int kMaxHeight = 480;  // lines in mode 12h; text mode shows 400

  // Paints what changed since the last paint; `everything` paints the whole target (a new or
  // exposed surface). Gives the parts of the target that were painted.
  const std::vector<PaintedRect>& Paint(const Video& video, const PaintTarget& target,
                                        bool everything);

  // The screen's height in pixel lines and the scale and place of its last paint.
  int ScreenHeight() const { return height_; }
  int Scale() const { return scale_; }
  // Where a screen of 640 x screen_height_px goes in a target of the given size: the largest
  // whole scale that fits (at least 1), centred.
  struct Placement {
    int scale = 1, left = 0, top = 0;
  };
  static Placement PlacementIn(int target_width, int target_height, int screen_height_px);
  // The screen's pixel that a paint into a target of that size puts at pixel (x, y) of it; none
  // in the border.
  struct ScreenPoint {
    int x_px = 0, y_px = 0;
  };
  static std::optional<ScreenPoint> ScreenPointAt(int x, int y, int target_width, int target_height,
                                                  int screen_height_px);

 private:
  void PaintGraphics(const Video& video, const PaintTarget& target, bool all);
  void PaintText(const Video& video, const PaintTarget& target, bool all);
  // Paints screen pixels [x0, x1) of screen line y from `line` (colour indexes) at the scale.
  void PutLine(const PaintTarget& target, int y, int x0, int x1, const std::uint8_t* line);
  // Whether the target shows screen pixels [x0, x0 + 8) of screen line y as `line` has them.
  bool Shows(const PaintTarget& target, int y, int x0, const std::uint8_t* line) const;
  void AddRect(const PaintTarget& target, int x0, int y0, int x1, int y1);

  bool painted_ = false;
  bool graphics_ = false;
  int height_ = kMaxHeight;
  int text_rows_ = 0;
  int scale_ = 1, left_ = 0, top_ = 0;
  int target_width_ = 0, target_height_ = 0;
  std::uint8_t overscan_ = 0;
  std::array<std::uint8_t, 16> palette_{};
  std::array<std::uint32_t, 16> mapped_{};  // the palette in the target's format
  const Video* video_ = nullptr;            // the adapter last painted
  std::uint64_t painted_generation_ = 0;    // its generation then
  std::vector<std::uint8_t> cells_;         // text cells as last painted
  std::vector<PaintedRect> rects_;
};

}  // namespace brelix::platform
