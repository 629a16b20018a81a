// The colours a terminal shows: the nearest colour of its 256 or 16 to an EGA colour value's RGB
// (platform/ega_colour.h).
#pragma once

#include "platform/host_support/ega_colour.h"

namespace brelix::platform {

// The index 16..255 of the xterm 256-colour table (a 6x6x6 cube and 24 greys) nearest to `c`.
int NearestOf256(Rgb c);

// The index 0..15 of the 16 terminal colours (ANSI order: black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones) nearest to `c`; of the first 8 when
// `eight_only`.
int NearestOf16(Rgb c, bool eight_only = false);

// The colour of an xterm 256-colour index, for tests and for choosing.
Rgb Xterm256Colour(int index);

}  // namespace brelix::platform
