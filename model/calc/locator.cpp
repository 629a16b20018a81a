// The Maidenhead locator of a position, and the centre of the cell a locator names.
#include "model/calc/locator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/real80/real80.h"
#include "model/calc/angles.h"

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

// Within this much below an edge a position is taken to lie on it: 2^-55 degree (2.8e-17) is
// more than half a unit in the last place of any 80-bit number up to 180.
const Real80 kEdgeHair_deg = static_cast<Real80>(0x1p-55);

// Cells of the extended subsquare per degree of longitude and of latitude (1.25" by 0.625"),
// and of the extended square (10 steps, then 24 in the subsquare).
constexpr long kFinePerDegreeLongitude = 2880;
constexpr long kFinePerDegreeLatitude = 5760;

// floor(degrees * per_degree), exactly, for |degrees| up to 180 and per_degree = 2^j * q with an
// odd q below 2^7 (2880 = 2^6 * 45, 5760 = 2^7 * 45). Scaled by 2^j (exact), the number is split
// (Veltkamp) into a high part of 56 bits, whose product with q is exact, and a low part of at
// most 7 bits, whose product is exact too and far below 1: their sum's floor is the high
// product's, less one or plus one where the low product carries it past a whole number, which
// exact comparisons tell.
long ExactFloor(Real80 degrees, long per_degree) {
  if (!real80::IsFinite(degrees)) return 0;  // never given: positions are read in range
  Real80 y = degrees;
  long q = per_degree;
  while (q % 2 == 0) {
    y = y * 2;
    q /= 2;
  }
  const Real80 odd = static_cast<Real80>(q);
  if (real80::Fabs(y * odd) < 1) return y < 0 ? -1 : 0;  // also keeps the high part's product whole
  const Real80 t = y * 257;                              // 2^8 + 1: the split keeps 64 - 8 bits
  const Real80 high = t - (t - y);
  const Real80 low = y - high;
  const Real80 a = high * odd, b = low * odd;
  Real80 whole = real80::Trunc(a);
  if (whole > a) whole = whole - 1;
  const Real80 rest = a - whole;  // in [0, 1), exact: a lies on a grid of 2^-63 or coarser
  long floor = static_cast<long>(real80::WholeToInt64(whole));
  if (b < -rest) {
    --floor;
  } else if (b >= 1 - rest) {
    ++floor;
  }
  return floor;
}

// The fine cell (per_degree to the degree) east of 180 W or north of 90 S that holds `degrees`
// (east or north positive), held inside the Menu's cell `cell` of 240 fine cells.
long FineCell(Real80 degrees, long per_degree, long half_turn_deg, long cell) {
  const long units = ExactFloor(degrees + kEdgeHair_deg, per_degree) + half_turn_deg * per_degree;
  const long first = cell * 240, last = first + 239;
  return units < first ? first : units > last ? last : units;
}

bool InRange(char c, char first, char last) {
  return c >= first && c <= last;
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

std::optional<Position> CentreOfLocator(std::string_view text) {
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
  MenuSensePosition centre{};
  // The centre of the subsquare: in units of 2.5 minutes of longitude west of 180 E ...
  centre.west_longitude_deg = static_cast<Real80>(4319 - 480 * f1 - 48 * d3 - 2 * s5) / 24;
  // ... and of 1.25 minutes of latitude north of 90 S.
  centre.latitude_deg = static_cast<Real80>(480 * f2 + 48 * d4 + 2 * s6 - 4319) / 48;
  return OfMenuSense(centre);
}

std::string LocatorOfLength(const Position& p, std::size_t length) {
  const MenuSensePosition m = MenuSense(p);
  const std::array<char, 6> menu_six =
      LocatorOfPosition(m.latitude_deg * DegToRad, m.west_longitude_deg * DegToRad);
  std::string locator(menu_six.begin(), menu_six.end());
  if (length <= kLocatorLength) return locator;
  // The Menu's cell, in units of 5' of longitude and 2.5' of latitude ...
  const long x = 240L * (locator[0] - 'A') + 24L * (locator[2] - '0') + (locator[4] - 'A');
  const long y = 240L * (locator[1] - 'A') + 24L * (locator[3] - '0') + (locator[5] - 'A');
  // ... and the fine cell within it, counted east.
  const long fx = FineCell(p.longitude_deg, kFinePerDegreeLongitude, 180, x) - x * 240;
  const long fy = FineCell(p.latitude_deg, kFinePerDegreeLatitude, 90, y) - y * 240;
  locator += static_cast<char>('0' + fx / 24);
  locator += static_cast<char>('0' + fy / 24);
  if (length >= 10) {
    locator += static_cast<char>('A' + fx % 24);
    locator += static_cast<char>('A' + fy % 24);
  }
  return locator;
}

// Characters 7 to 10 refine the subsquare: a digit of 10 steps, then a letter of 24 steps, in
// units of 1/5760 degree of longitude and 1/11520 of latitude (0.625" and 0.3125").
std::optional<Position> CentreOfGridLocator(std::string_view text) {
  const std::size_t n = text.size();
  if (n != 2 && n != 4 && n != 6 && n != 8 && n != 10) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    const std::size_t pair = i / 2;
    const bool ok = pair == 0                ? InRange(c, 'A', 'R')
                    : pair == 1 || pair == 3 ? InRange(c, '0', '9')
                                             : InRange(c, 'A', 'X');
    if (!ok) return std::nullopt;
  }
  if (n <= kLocatorLength) return CentreOfLocator(text);
  const int f1 = text[0] - 'A', f2 = text[1] - 'A', d3 = text[2] - '0', d4 = text[3] - '0';
  const int s5 = text[4] - 'A', s6 = text[5] - 'A', e7 = text[6] - '0', e8 = text[7] - '0';
  // East of 180 W and north of 90 S, to the centre of the cell named.
  long east = 115200L * f1 + 11520L * d3 + 480L * s5 + 48L * e7;
  long north = 115200L * f2 + 11520L * d4 + 480L * s6 + 48L * e8;
  if (n == 8) {
    east += 24;
    north += 24;
  } else {
    east += 2L * (text[8] - 'A') + 1;
    north += 2L * (text[9] - 'A') + 1;
  }
  Position centre;
  centre.latitude_deg = static_cast<Real80>(north - 90L * 11520) / 11520;
  centre.longitude_deg = static_cast<Real80>(east - 180L * 5760) / 5760;
  return centre;
}

}  // namespace brelix::calc
