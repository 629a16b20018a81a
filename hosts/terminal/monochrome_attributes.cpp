// The attributes of a cell on a terminal without colours, from the lightness and hue of its two
// colours.
#include "hosts/terminal/monochrome_attributes.h"

#include <algorithm>
#include <cmath>

namespace brelix::platform {
namespace {

// One sRGB channel as light intensity (0..1).
double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of a colour as the eye weighs the three channels (0 black, 1 white).
double RelativeLuminance(textmode::Rgb c) {
  return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}

// The luminance of the middle grey as the eye sees it (lightness 50 of 100): what lies above it
// is a light colour. The Menu's green (0,170,0) lies above, its blue (0,85,170) below.
constexpr double kMiddleGreyLuminance = 0.1842;

// A colour of the bright half of the 16: one channel at full intensity.
bool Bright(textmode::Rgb c) {
  return std::max({c.red, c.green, c.blue}) == 0xFF;
}

// A colour whose strongest channel is red (with green or blue as strong, at most), not a grey.
bool Warm(textmode::Rgb c) {
  const std::uint8_t strongest = std::max({c.red, c.green, c.blue});
  const std::uint8_t weakest = std::min({c.red, c.green, c.blue});
  return strongest != weakest && c.red == strongest;
}

}  // namespace

MonochromeAttributes AttributesWithoutColour(textmode::Rgb foreground, textmode::Rgb background,
                                             bool glyph_shown) {
  MonochromeAttributes out;
  out.reverse = RelativeLuminance(background) > kMiddleGreyLuminance;
  out.bold = glyph_shown && Bright(foreground);
  out.underline = glyph_shown && Warm(foreground);
  return out;
}

}  // namespace brelix::platform
