// The map's colours by role, for the screen and for print. The targets' colours are Paul Tol's
// qualitative schemes, which stay distinct for the common colour-vision deficiencies: his "light"
// one on the dark sea of the screen, his "muted" one on paper; each path gets a casing of the
// halo's colour so that it shows on the land as well.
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

// The colours of one way of showing the map, by role.
struct MapPalette {
  MapColour page, sea, land, coast, border, graticule, distance_ring, ring_label, grid, rim,
      bearing_label, title, home, label, halo, night, sun;
  double graticule_alpha = 0.35;  // the faint lines, drawn part clear
  double ring_alpha = 0.45;
  double night_alpha = 0.55;           // the darkest night, over land and sea
  const MapColour* targets = nullptr;  // the targets' colours, in their order
  std::size_t target_count = 0;
  bool patterned = false;  // the paths differ in dash pattern too, for a print in grey
};

// Paul Tol's light scheme, in his order: for the dark sea of the screen.
inline constexpr MapColour kScreenTargetColours[] = {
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

// Paul Tol's muted scheme, dark enough for white paper; his pale sand and cyan are taken a
// step darker so that they show on the grey land.
// In an order that keeps the greys of two targets with one dash pattern (the 1st and the 8th,
// the 8th and the 15th, ...) at least 18 levels of 255 apart.
inline constexpr MapColour kPrintTargetColours[] = {
    FromRgb(0x332288),  // indigo
    FromRgb(0xCC6677),  // rose
    FromRgb(0x117733),  // green
    FromRgb(0x882255),  // wine
    FromRgb(0xAA4499),  // purple
    FromRgb(0xB89B3A),  // sand, darkened
    FromRgb(0x999933),  // olive
    FromRgb(0x44AA99),  // teal
    FromRgb(0x000000),  // black
    FromRgb(0x3A8FC0),  // cyan, darkened
};

// The screen's: the sea keeps the Menu's blue and the page around the disc the Menu's screen;
// the land is a light khaki, so that land and sea stay far apart in grey as well (66% and 19%).
inline constexpr MapPalette kScreenPalette{
    .page = FromEga(0x11),
    .sea = FromEga(0x01),
    .land = FromRgb(0xB4A878),
    .coast = FromRgb(0x3C3424),
    .border = FromRgb(0x6E6048),
    .graticule = FromRgb(0xFFFFFF),
    .distance_ring = FromEga(0x3B),
    .ring_label = FromEga(0x3B),
    .grid = FromEga(0x3E),
    .rim = FromEga(0x3F),
    .bearing_label = FromEga(0x3F),
    .title = FromEga(0x3E),
    .home = FromEga(0x3E),
    .label = FromEga(0x3F),
    .halo = FromEga(0x00),
    .night = FromRgb(0x000010),
    .sun = FromRgb(0xFFD21E),
    .targets = kScreenTargetColours,
    .target_count = std::size(kScreenTargetColours),
};

// For paper: white page and sea, light grey land, black lines and text, so that a print in grey
// spends little toner and every path stands out; the paths also differ in dash pattern.
inline constexpr MapPalette kPrintPalette{
    .page = FromRgb(0xFFFFFF),
    .sea = FromRgb(0xFFFFFF),
    .land = FromRgb(0xDCDCDC),
    .coast = FromRgb(0x505050),
    .border = FromRgb(0x8C8C8C),
    .graticule = FromRgb(0x000000),
    .distance_ring = FromRgb(0x000000),
    .ring_label = FromRgb(0x000000),
    .grid = FromRgb(0x000000),
    .rim = FromRgb(0x000000),
    .bearing_label = FromRgb(0x000000),
    .title = FromRgb(0x000000),
    .home = FromRgb(0x000000),
    .label = FromRgb(0x000000),
    .halo = FromRgb(0xFFFFFF),
    .night = FromRgb(0x000000),
    .sun = FromRgb(0xFFB000),
    .graticule_alpha = 0.3,
    .ring_alpha = 0.35,
    .night_alpha = 0.3,  // a light grey: the paths stay clear over it
    .targets = kPrintTargetColours,
    .target_count = std::size(kPrintTargetColours),
    .patterned = true,
};

// The colour of the `index`th target; past the palette's end the colours come round again (and
// the markers carry numbers, MarkerNumbered).
constexpr MapColour TargetColour(const MapPalette& palette, std::size_t index) {
  return palette.targets[index % palette.target_count];
}
constexpr MapColour TargetColour(std::size_t index) {
  return TargetColour(kScreenPalette, index);
}
inline constexpr std::size_t kTargetColourCount = std::size(kScreenTargetColours);

// Whether the `index`th target's colour repeats an earlier one's, so that its marker and its
// legend entry carry its number.
constexpr bool MarkerNumbered(const MapPalette& palette, std::size_t target_count) {
  return target_count > palette.target_count;
}

// The dash patterns of a print's paths, in units of 0.7 of the path's width (on, off, ...); the
// first is solid. The longest repeats within the legend's swatch. Their count is prime to the
// colours' so that two targets of one colour never share a pattern.
struct DashPattern {
  double lengths[6];
  int count;
};
inline constexpr DashPattern kDashPatterns[] = {
    {{}, 0},                  // solid
    {{6, 2.5}, 2},            // dashes
    {{1, 2}, 2},              // dots
    {{6, 2, 1, 2}, 4},        // dash and dot
    {{10, 3}, 2},             // long dashes
    {{6, 2, 1, 2, 1, 2}, 6},  // dash and two dots
    {{3, 2}, 2},              // short dashes
};
inline constexpr std::size_t kDashPatternCount = std::size(kDashPatterns);

}  // namespace brelix::map
