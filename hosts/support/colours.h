// The colours a terminal shows: the nearest colour of its 256, 16 or 8 to an EGA colour value's
// RGB (base/textmode/ega_colour.h), nearest as the eye sees it.
#pragma once

#include "base/textmode/ega_colour.h"

namespace brelix::platform {

// The index 16..255 of the xterm 256-colour table (a 6x6x6 cube and 24 greys) nearest to `c`.
int NearestOf256(textmode::Rgb c);

// The index 0..15 of the 16 terminal colours (ANSI order: black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones) nearest to `c`; of the first 8 when
// `eight_only`.
int NearestOf16(textmode::Rgb c, bool eight_only = false);

// The colour of an xterm 256-colour index, for tests and for choosing.
textmode::Rgb Xterm256Colour(int index);

// How many colours a terminal has: none, 8, 16, the xterm 256, or any RGB value (direct).
enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };

struct TerminalColour {
  int colour = 0;       // a colour number of the terminal (an RGB value in direct colour)
  bool bright = false;  // shown with bold, on a terminal of 8 colours
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The terminal's colour nearest to `rgb`, as a foreground or a background. With 8 colours a
// colour of the bright half is its dark colour, bold as a foreground.
TerminalColour NearestTerminalColour(textmode::Rgb rgb, ColourDepth depth, bool foreground);

}  // namespace brelix::platform
