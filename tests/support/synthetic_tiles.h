// SRTM tiles made by a test: the bytes of a .hgt tile whose heights a function of the position
// gives, for the terrain, profile and peer tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace brelix::test_support {

// A tile of side x side samples (1201 for 3", 3601 for 1") with its south-west corner at
// (south, west), heights rounded to whole metres; -32768 where `height` gives NaN (a void).
inline std::string SrtmTileBytes(int side, int south, int west,
                                 const std::function<double(double lat, double lon)>& height) {
  std::string bytes(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 2, '\0');
  const double step = 1.0 / (side - 1);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const double h = height(south + 1.0 - r * step, west + c * step);
      const auto value = static_cast<std::uint16_t>(
          std::isnan(h) ? std::int16_t{-32768} : static_cast<std::int16_t>(std::lround(h)));
      const std::size_t at = (static_cast<std::size_t>(r) * static_cast<std::size_t>(side) +
                              static_cast<std::size_t>(c)) *
                             2;
      bytes[at] = static_cast<char>(value >> 8);
      bytes[at + 1] = static_cast<char>(value & 0xff);
    }
  }
  return bytes;
}

}  // namespace brelix::test_support
