// The map's colours by role. The sea keeps the Menu's blue and the page around the disc the
// Menu's screen; the land is a light khaki, so that land and sea stay far apart when the map is
// printed in grey. The targets' colours are Paul Tol's "light" scheme, a qualitative palette that
// stays distinct for the common colour-vision deficiencies and shows on the dark sea; each path
// gets a dark casing so that it shows on the land as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "base/textmode/ega_colour.h"

namespace brelix::map {

struct MapColour {
  double red = 0, green = 0, blue = 0;
  bool operator==(const MapColour&) const = default;
};

constexpr MapColour FromEga(std::uint8_t value) {
  const textmode::Rgb c = textmode::EgaToRgb(value);
  return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

constexpr MapColour FromRgb(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

inline constexpr MapColour kPageBackground = FromEga(0x11);  // the Menu's screen outside the box
inline constexpr MapColour kSea = FromEga(0x01);             // the Menu's dark blue; lakes too
inline constexpr MapColour kLand = FromRgb(0xB4A878);        // khaki: grey 66% against 19%
inline constexpr MapColour kCoast = FromRgb(0x3C3424);       // the land's outline, dark brown
inline constexpr MapColour kBorder = FromRgb(0x6E6048);      // between the coast and the land
inline constexpr MapColour kGraticule = FromRgb(0xFFFFFF);   // drawn faint, under the coast
inline constexpr MapColour kDistanceRing = FromEga(0x3B);    // light cyan, drawn faint
inline constexpr MapColour kRingLabel = FromEga(0x3B);
inline constexpr MapColour kGrid = FromEga(0x3E);  // the Maidenhead fields, yellow and faint
inline constexpr MapColour kRim = FromEga(0x3F);   // white, as the Menu's frame
inline constexpr MapColour kBearingLabel = FromEga(0x3F);
inline constexpr MapColour kTitle = FromEga(0x3E);  // yellow, as the Menu's title
inline constexpr MapColour kHome = FromEga(0x3E);
inline constexpr MapColour kLabel = FromEga(0x3F);
inline constexpr MapColour kHalo = FromEga(0x00);       // black, behind labels and paths
inline constexpr MapColour kNight = FromRgb(0x000010);  // the night side, drawn half clear
inline constexpr MapColour kSun = FromRgb(0xFFD21E);

// Paul Tol's light scheme, in his order.
inline constexpr MapColour kTargetColours[] = {
    FromRgb(0x77AADD),  // light blue
    FromRgb(0xEE8866),  // orange
    FromRgb(0xEEDD88),  // light yellow
    FromRgb(0xFFAABB),  // pink
    FromRgb(0x99DDFF),  // light cyan
    FromRgb(0x44BB99),  // mint
    FromRgb(0xBBCC33),  // pear
    FromRgb(0xAAAA00),  // olive
    FromRgb(0xDDDDDD),  // pale grey
};
inline constexpr std::size_t kTargetColourCount = std::size(kTargetColours);

// The bands of a log's QSOs: Paul Tol's "bright" scheme, apart from the targets' light one.
inline constexpr MapColour kBandColours[] = {
    FromRgb(0xEE6677),  // red
    FromRgb(0x66CCEE),  // cyan
    FromRgb(0xCCBB44),  // yellow
    FromRgb(0x228833),  // green
    FromRgb(0xAA3377),  // purple
    FromRgb(0x4477AA),  // blue
    FromRgb(0xBBBBBB),  // grey
};
constexpr MapColour BandColour(std::size_t index) {
  return kBandColours[index % std::size(kBandColours)];
}

// The colour of the `index`th target; past the palette's end the colours come round again.
constexpr MapColour TargetColour(std::size_t index) {
  return kTargetColours[index % kTargetColourCount];
}

}  // namespace brelix::map
