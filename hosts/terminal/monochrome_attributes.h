// How a terminal without colours shows a cell's two colours: with the attributes it has, so that
// what the colours tell apart stays apart. A light background is shown in reverse video (the
// Menu's box and its function-key and limits lines stand out as panels, and the current row's
// label, on the screen's dark blue, stands out of the box), a bright foreground in bold, and the
// warm colours the program marks things with (orange, light red, magenta, yellow: the current
// label, station names, the picked city, the keys in the help) underlined.
#pragma once

#include "base/textmode/ega_colour.h"

namespace brelix::platform {

struct MonochromeAttributes {
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  friend bool operator==(const MonochromeAttributes&, const MonochromeAttributes&) = default;
};

// The attributes of a cell of `foreground` on `background`; `glyph_shown` is false for a blank
// cell, which is never underlined (a line under the gaps between words).
MonochromeAttributes AttributesWithoutColour(textmode::Rgb foreground, textmode::Rgb background,
                                             bool glyph_shown);

}  // namespace brelix::platform
