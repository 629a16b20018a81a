// The map's colours by role, taken from the Menu's palette (6-bit EGA colour values, shown as a
// VGA monitor shows them) so that the map looks like BRELIX.
#pragma once

#include <cstdint>

#include "textmode/ega_colour.h"

namespace brelix::map {

struct MapColour {
  double red = 0, green = 0, blue = 0;
};

constexpr MapColour FromEga(std::uint8_t value) {
  const textmode::Rgb c = textmode::EgaToRgb(value);
  return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

inline constexpr MapColour kPageBackground = FromEga(0x11);  // the Menu's screen outside the box
inline constexpr MapColour kSea = FromEga(0x01);             // dark blue
inline constexpr MapColour kCoast = FromEga(0x3A);           // light green
inline constexpr MapColour kGraticule = FromEga(0x39);       // light blue
inline constexpr MapColour kDistanceRing = FromEga(0x03);    // cyan
inline constexpr MapColour kRingLabel = FromEga(0x3B);       // light cyan
inline constexpr MapColour kRim = FromEga(0x3F);             // white, as the Menu's frame
inline constexpr MapColour kBearingLabel = FromEga(0x3F);
inline constexpr MapColour kTitle = FromEga(0x3E);      // yellow, as the Menu's title
inline constexpr MapColour kShortPath = FromEga(0x26);  // orange, as the station names
inline constexpr MapColour kLongPath = FromEga(0x3C);   // light red, as the banner
inline constexpr MapColour kMarker = FromEga(0x3E);
inline constexpr MapColour kLabel = FromEga(0x3F);
inline constexpr MapColour kHalo = FromEga(0x00);  // black, behind labels on the disc

}  // namespace brelix::map
