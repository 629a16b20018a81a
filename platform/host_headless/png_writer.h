// A PNG picture of the emulated screen as a monitor shows it: the palette applied, optionally
// framed by a border in the overscan colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/video.h"

namespace brelix::platform::headless {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A 6-bit EGA colour value: bits 0, 1, 2 blue, green, red at two thirds of full intensity,
// bits 3, 4, 5 the same at one third.
Rgb EgaToRgb(std::uint8_t value);

// Writes 640x480 pixels in mode 12h, 640x400 in the text mode, plus border_px on each side.
// False when the file cannot be written.
bool WritePng(const Video& video, const std::string& path, int border_px = 0);

}  // namespace brelix::platform::headless
