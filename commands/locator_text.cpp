// Locators of 2 to 10 characters: the first six as the Menu decodes them, the last four by the
// same grid refined.
#include "commands/locator_text.h"

#include <string>

#include "real80/real80.h"

namespace brelix::commands {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A position that names an edge of a cell, as the centre of a locator or in decimal degrees, is
// read to the nearest 80-bit number, which may lie a hair below the edge: within 2^-55 degree
// (2.8e-17, more than half a unit in the last place of any number up to 180) below an edge, it
// is taken to lie on it. Any position given further off is placed by the exact rule.
const Real80 kEdgeHair_deg = static_cast<Real80>(0x1p-55);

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

constexpr std::string_view kNotALocator =
    "not a locator (2, 4, 6, 8 or 10 characters: A-R, 0-9, A-X, 0-9, A-X in pairs)";

}  // namespace

bool LooksLikeLocator(std::string_view word) {
  auto number_start = [](char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  if (word.empty() || number_start(word[0])) return false;
  const char first = Upper(word[0]);
  const bool hemisphere = first == 'N' || first == 'S' || first == 'E' || first == 'W';
  return !(hemisphere && (word.size() == 1 || number_start(word[1])));
}

// Characters 7 to 10 refine the subsquare: a digit of 10 steps, then a letter of 24 steps, in
// units of 1/5760 degree of longitude and 1/11520 of latitude (0.625" and 0.3125").
PositionReading ReadLocatorWord(std::string_view word) {
  PositionReading reading;
  const std::size_t n = word.size();
  std::string upper;
  for (char c : word) upper.push_back(Upper(c));
  auto in = [](char c, char first, char last) { return c >= first && c <= last; };
  bool ok = n == 2 || n == 4 || n == 6 || n == 8 || n == 10;
  for (std::size_t i = 0; ok && i < n; ++i) {
    const char c = upper[i];
    switch (i / 2) {
      case 0:
        ok = in(c, 'A', 'R');
        break;
      case 1:
      case 3:
        ok = in(c, '0', '9');
        break;
      default:
        ok = in(c, 'A', 'X');
        break;
    }
  }
  if (!ok) {
    reading.error = kNotALocator;
    return reading;
  }
  reading.locator = upper;
  if (n <= 6) {
    reading.position = MenuLocatorCentre(upper);
    if (!reading.position) reading.error = kNotALocator;
    return reading;
  }
  const int f1 = upper[0] - 'A', f2 = upper[1] - 'A', d3 = upper[2] - '0', d4 = upper[3] - '0';
  const int s5 = upper[4] - 'A', s6 = upper[5] - 'A', e7 = upper[6] - '0', e8 = upper[7] - '0';
  // East of 180 W and north of 90 S, to the centre of the cell named.
  long east = 115200L * f1 + 11520L * d3 + 480L * s5 + 48L * e7;
  long north = 115200L * f2 + 11520L * d4 + 480L * s6 + 48L * e8;
  if (n == 8) {
    east += 24;
    north += 24;
  } else {
    east += 2L * (upper[8] - 'A') + 1;
    north += 2L * (upper[9] - 'A') + 1;
  }
  reading.position = Position{static_cast<Real80>(north - 90L * 11520) / 11520,
                              static_cast<Real80>(east - 180L * 5760) / 5760};
  return reading;
}

std::string LocatorOfLength(const Position& p, std::size_t length) {
  const std::string six = MenuLocatorOf(p);
  if (length <= 6) return six;
  // The Menu's cell, in units of 5' of longitude and 2.5' of latitude ...
  const long x = 240L * (six[0] - 'A') + 24L * (six[2] - '0') + (six[4] - 'A');
  const long y = 240L * (six[1] - 'A') + 24L * (six[3] - '0') + (six[5] - 'A');
  // ... and the cell of 1.25" by 0.625" that holds the position, each cell taking its western
  // and southern edge, by the exact rule on the position nudged by kEdgeHair_deg; held inside
  // the Menu's cell so that the long locator always begins with the Menu's six characters (which
  // begin their grid a hair west and south).
  auto fine = [](Real80 degrees, long per_degree, long half_turn_deg, long cell) {
    const long units = ExactFloor(degrees + kEdgeHair_deg, per_degree) + half_turn_deg * per_degree;
    const long first = cell * 240, last = first + 239;
    return units < first ? first : units > last ? last : units;
  };
  const long fx = fine(p.longitude_deg, 2880, 180, x) - x * 240;
  const long fy = fine(p.latitude_deg, 5760, 90, y) - y * 240;
  std::string locator = six;
  locator += static_cast<char>('0' + fx / 24);
  locator += static_cast<char>('0' + fy / 24);
  if (length >= 10) {
    locator += static_cast<char>('A' + fx % 24);
    locator += static_cast<char>('A' + fy % 24);
  }
  return locator;
}

}  // namespace brelix::commands
