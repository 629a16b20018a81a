// The Maidenhead locator of a position, and the centre of the subsquare a locator names.
#include "calc/locator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "calc/angles.h"
#include "real80/real80.h"

namespace brelix::calc {
namespace {

// Offsets of the locator grid from 180 deg W and 90 deg S, a hair above 180 and 90 so that a
// position on a cell boundary stays in the cell that begins there after the trip to radians.
constexpr double kLongitudeOffset_deg = 180.000000000001;
constexpr double kLatitudeOffset_deg = 90.000000000001;

// Grid units around the globe in each direction: 18 fields of 10 squares of 24 subsquares.
constexpr std::int16_t kGridUnits = 4320;

// Grid-centre characters completing a short locator, positions 3..6: the first four for 2 or 3
// typed characters, the last four for 4 or 5.
constexpr std::string_view kLocatorPadding = "55AA55MM";
constexpr std::size_t kLocatorLength = 6;

// A locator grid index cut toward zero into 16 bits, as the grid arithmetic is done.
std::int16_t GridIndex(Real80 units) {
  const Real80 cut = real80::Trunc(units);
  if (!(cut <= 32767)) return 32767;  // never reached by a position; no fault if it were
  if (cut < -32768) return -32768;
  return static_cast<std::int16_t>(real80::WholeToInt64(cut));
}

}  // namespace

std::array<char, 6> LocatorOfPosition(const Real80& latitude_rad, const Real80& longitude_rad) {
  // Units of 5 minutes of longitude east of 180 W, of 2.5 minutes of latitude north of 90 S.
  std::int16_t x = GridIndex((kLongitudeOffset_deg - longitude_rad / DegToRad) * 12);
  std::int16_t y = GridIndex((latitude_rad / DegToRad + kLatitudeOffset_deg) * 24);
  // The offsets lift a longitude within a hair of 180 E, and a latitude on a pole, one cell past
  // the grid: they belong to the last column of cells (RN94XX, not AN94AX across the date line)
  // and to the last row.
  if (x == kGridUnits) x = kGridUnits - 1;
  if (y == kGridUnits) y = kGridUnits - 1;
  return {static_cast<char>('A' + x / 240),      static_cast<char>('A' + y / 240),
          static_cast<char>('0' + x % 240 / 24), static_cast<char>('0' + y % 240 / 24),
          static_cast<char>('A' + x % 24),       static_cast<char>('A' + y % 24)};
}

std::optional<LocatorCentre> CentreOfLocator(std::string_view text) {
  std::array<char, kLocatorLength> c{};
  std::size_t n = 0;  // characters other than blanks
  for (const char ch : text) {
    if (ch == ' ') continue;
    if (n < kLocatorLength) c[n] = ch;
    ++n;
  }
  if (n < 2 || n > kLocatorLength) return std::nullopt;
  const std::string_view padding = kLocatorPadding.substr(n / 4 * 4, 4);
  for (std::size_t i = 2; i < kLocatorLength; ++i) {
    if (i >= n) c[i] = padding[i - 2];
  }

  if (c[0] < 'A' || c[0] > 'R' || c[1] < 'A' || c[1] > 'R') return std::nullopt;
  if (c[2] > '9' || c[3] > '9') return std::nullopt;
  if (c[4] < 'A' || c[5] < 'A') return std::nullopt;

  const int f1 = c[0] - 'A', f2 = c[1] - 'A';
  const int d3 = c[2] - '0', d4 = c[3] - '0';
  const int s5 = c[4] - 'A', s6 = c[5] - 'A';
  LocatorCentre centre{};
  // The centre of the subsquare: in units of 2.5 minutes of longitude west of 180 E ...
  centre.longitude_deg = static_cast<Real80>(4319 - 480 * f1 - 48 * d3 - 2 * s5) / 24;
  // ... and of 1.25 minutes of latitude north of 90 S.
  centre.latitude_deg = static_cast<Real80>(480 * f2 + 48 * d4 + 2 * s6 - 4319) / 48;
  return centre;
}

}  // namespace brelix::calc
