// Paints a frame of the emulated screen as 32-bit pixels: mode 12h through the palette, mode 03h
// as text cells drawn with the ROM font in their attributes' colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brelix::platform {

class Video;

struct Frame {
  static constexpr int kWidth = 640;
  static constexpr int kMaxHeight = 480;
  int height = kMaxHeight;            // 480 in mode 12h, 400 in text mode
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, kWidth a line
  std::uint32_t border = 0xFF000000;  // the overscan colour

  // What the pixels were painted from, so that the next paint converts only the pixel lines
  // whose plane bytes changed.
  std::array<std::vector<std::uint8_t>, 4> planes;
  std::array<std::uint32_t, 16> colours{};
  bool graphics = false;
};

// Paints `video` into `frame` (which keeps its buffer from frame to frame).
void PaintFrame(const Video& video, Frame& frame);

}  // namespace brelix::platform
