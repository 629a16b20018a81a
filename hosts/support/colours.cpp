// The xterm colour tables and the nearest of their colours to an RGB colour, by CIE L*a*b*.
#include "hosts/support/colours.h"

#include <array>
#include <cmath>
#include <limits>

namespace brelix::platform {
namespace {

// The 16 colours as most terminals show them: the colours of the PC's own text mode.
constexpr std::array<textmode::Rgb, 16> kSixteen = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

struct Lab {
  double l, a, b;
};

double Linear(std::uint8_t component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

// CIE L*a*b* of an sRGB colour (D65 white), where distance follows what the eye sees: plain RGB
// distance puts orange as near to red as to yellow.
Lab ToLab(textmode::Rgb c) {
  const double r = Linear(c.red), g = Linear(c.green), b = Linear(c.blue);
  const double x = LabCurve((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = LabCurve(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = LabCurve((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double Distance(textmode::Rgb first, textmode::Rgb second) {
  const Lab p = ToLab(first), q = ToLab(second);
  return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

}  // namespace

textmode::Rgb Xterm256Colour(int index) {
  if (index < 16) return kSixteen[static_cast<std::size_t>(index)];
  if (index < 232) {
    const int i = index - 16;
    return {static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i / 36)]),
            static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i / 6 % 6)]),
            static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i % 6)])};
  }
  const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

int NearestOf256(textmode::Rgb c) {
  // The first 16 differ from terminal to terminal, so only the fixed part of the table is used.
  int best = 16;
  double best_distance = std::numeric_limits<double>::max();
  for (int i = 16; i < 256; ++i) {
    const double d = Distance(c, Xterm256Colour(i));
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

int NearestOf16(textmode::Rgb c, bool eight_only) {
  int best = 0;
  double best_distance = std::numeric_limits<double>::max();
  const int count = eight_only ? 8 : 16;
  for (int i = 0; i < count; ++i) {
    const double d = Distance(c, kSixteen[static_cast<std::size_t>(i)]);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

TerminalColour NearestTerminalColour(textmode::Rgb rgb, ColourDepth depth, bool foreground) {
  switch (depth) {
    case ColourDepth::Direct:
      return {(rgb.red << 16) | (rgb.green << 8) | rgb.blue, false};
    case ColourDepth::Palette256:
      return {NearestOf256(rgb), false};
    case ColourDepth::Sixteen:
      return {NearestOf16(rgb), false};
    case ColourDepth::Eight: {
      const int nearest = NearestOf16(rgb);
      return {nearest % 8, foreground && nearest >= 8};
    }
    case ColourDepth::None:
      break;
  }
  return {};
}

}  // namespace brelix::platform
