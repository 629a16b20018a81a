// The colours the hosts show: an EGA colour value of a palette register as red, green and blue,
// and the nearest colour a terminal of 256 or 16 colours can show.
#pragma once

#include <cstdint>

namespace brelix::platform {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 6-bit EGA colour value (bits 0..2 blue, green, red at two thirds, bits 3..5 the same at one
// third) as 8-bit components: each is 0x00, 0x55, 0xAA or 0xFF.
Rgb EgaToRgb(std::uint8_t ega_value);

// The index 16..255 of the xterm 256-colour table (a 6x6x6 cube and 24 greys) nearest to `c`.
int NearestOf256(Rgb c);

// The index 0..15 of the 16 terminal colours (ANSI order: black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones) nearest to `c`; of the first 8 when
// `eight_only`.
int NearestOf16(Rgb c, bool eight_only = false);

// The colour of an xterm 256-colour index, for tests and for choosing.
Rgb Xterm256Colour(int index);

}  // namespace brelix::platform
