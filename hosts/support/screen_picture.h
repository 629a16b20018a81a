// The emulated screen as a monitor shows it: the palette applied, framed by a border in the
// overscan colour. The headless host's PNG and the browser's canvas are both this picture.
#pragma once

#include <cstdint>
#include <vector>

#include "base/textmode/ega_colour.h"
#include "platform/video.h"

namespace brelix::platform {

class ScreenPicture {
 public:
  ScreenPicture(int width_px, int height_px, textmode::Rgb fill)
      : width_px_(width_px),
        height_px_(height_px),
        pixels_(static_cast<std::size_t>(width_px) * height_px, fill) {}
  void Set(int x, int y, textmode::Rgb colour) {
    pixels_[static_cast<std::size_t>(y) * width_px_ + x] = colour;
  }
  int width_px() const { return width_px_; }
  int height_px() const { return height_px_; }
  const textmode::Rgb* Line(int y) const {
    return &pixels_[static_cast<std::size_t>(y) * width_px_];
  }

 private:
  int width_px_, height_px_;
  std::vector<textmode::Rgb> pixels_;
};

// 640x480 pixels in mode 12h, 640x400 in the text mode, plus border_px on each side.
ScreenPicture PictureOf(const Video& video, int border_px);

// The overscan colour, which fills the border.
textmode::Rgb BorderColour(const Video& video);

}  // namespace brelix::platform
