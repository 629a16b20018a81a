// The xterm colour tables and the nearest of their colours to an RGB colour.
#include "platform/host_support/colours.h"

#include <array>
#include <limits>

namespace brelix::platform {
namespace {

// The 16 colours as most terminals show them: the colours of the PC's own text mode.
constexpr std::array<Rgb, 16> kSixteen = {{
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

// Distance weighted by how strongly the eye sees each component.
long Distance(Rgb a, Rgb b) {
  const long dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

Rgb Xterm256Colour(int index) {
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

int NearestOf256(Rgb c) {
  // The first 16 differ from terminal to terminal, so only the fixed part of the table is used.
  int best = 16;
  long best_distance = std::numeric_limits<long>::max();
  for (int i = 16; i < 256; ++i) {
    const long d = Distance(c, Xterm256Colour(i));
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

int NearestOf16(Rgb c, bool eight_only) {
  int best = 0;
  long best_distance = std::numeric_limits<long>::max();
  const int count = eight_only ? 8 : 16;
  for (int i = 0; i < count; ++i) {
    const long d = Distance(c, kSixteen[static_cast<std::size_t>(i)]);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace brelix::platform
