// The colours of the VGA palette: a 6-bit EGA colour value as the RGB a monitor shows.
#pragma once

#include <cstdint>

namespace brelix::textmode {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// Bits 0, 1, 2 are blue, green and red at two thirds of full intensity (0xAA), bits 3, 4, 5 the
// same at one third (0x55); 0x3F is white, 0x14 brown.
constexpr Rgb EgaToRgb(std::uint8_t value) {
  auto level = [value](int two_thirds_bit, int one_third_bit) {
    return static_cast<std::uint8_t>(((value >> two_thirds_bit) & 1) * 0xAA +
                                     ((value >> one_third_bit) & 1) * 0x55);
  };
  return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace brelix::textmode
