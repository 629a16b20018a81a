// Angle texts (d:mm:ss and the hemisphere letter) and the Maidenhead locator, both directions.
#include "calc/angle_format.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/path_loss.h"

namespace brelix::calc {
namespace {

using entry::DegToRad;
using entry::Menu;

// Seconds per degree, a hair above 3600 so that a value exactly halfway between two whole
// seconds rounds up in spite of the ties-to-even rounding.
constexpr double kSecondsPerDegree = 3600.000000000001;
// Offsets of the locator grid from 180 deg W and 90 deg S, a hair above 180 and 90 so that a
// position on a cell boundary stays in the cell that begins there after the trip to radians.
constexpr double kLongitudeOffset_deg = 180.000000000001;
constexpr double kLatitudeOffset_deg = 90.000000000001;

constexpr int kLocatorRowA = 11;
constexpr int kLocatorRowB = 14;
constexpr int kFirstResultRow = 14;  // rows from here on continue into the path-loss model
constexpr std::size_t kLocatorRowLength = 12;
constexpr std::size_t kLocatorFirstChar = 3;  // 0-based: characters 4..9 hold the locator

char HemisphereLetter(int row, long double value_deg) {
  if (value_deg == 0) return ' ';
  if (row == 9 || row == 12) return value_deg >= 0 ? 'N' : 'S';
  if (row == 10 || row == 13) return value_deg >= 0 ? 'W' : 'E';
  return ' ';
}

// Whole seconds of arc in |value_deg|, to nearest with ties to even. Held in 64 bits so that no
// value the Menu can carry (a frequency of 100000 passes through here too) overflows.
std::int64_t WholeSeconds(long double value_deg) {
  const long double t = std::nearbyint(std::fabs(value_deg) * kSecondsPerDegree);
  constexpr long double kLimit = 9.0e18L;
  if (!(t < kLimit)) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(t);
}

// The text of t whole seconds of arc: the degrees right-aligned in three characters (wider from
// 1000 on), ":mm:ss", a blank, the letter and a blank. Written into `buffer`.
constexpr std::size_t kAngleTextBuffer = 32;
std::string_view AngleText(std::int64_t t, char letter, char (&buffer)[kAngleTextBuffer]) {
  char* const colon = buffer + 20;  // room for the 16 digits of the largest t
  char* first = colon;
  std::int64_t degrees = t / 3600;
  do {
    *--first = static_cast<char>('0' + degrees % 10);
    degrees /= 10;
  } while (degrees > 0);
  while (first > colon - 3) *--first = ' ';
  const int minutes = static_cast<int>(t % 3600 / 60);
  const int seconds = static_cast<int>(t % 60);
  char* last = colon;
  *last++ = ':';
  *last++ = static_cast<char>('0' + minutes / 10);
  *last++ = static_cast<char>('0' + minutes % 10);
  *last++ = ':';
  *last++ = static_cast<char>('0' + seconds / 10);
  *last++ = static_cast<char>('0' + seconds % 10);
  *last++ = ' ';
  *last++ = letter;
  *last++ = ' ';
  return std::string_view(first, static_cast<std::size_t>(last - first));
}

// Grid units around the globe in each direction: 18 fields of 10 squares of 24 subsquares.
constexpr std::int16_t kGridUnits = 4320;

// A locator grid index cut toward zero into 16 bits, as the grid arithmetic is done.
std::int16_t GridIndex(long double units) {
  const long double cut = std::trunc(units);
  if (!(cut <= 32767)) return 32767;  // never reached by a position; no fault if it were
  if (cut < -32768) return -32768;
  return static_cast<std::int16_t>(cut);
}

}  // namespace

void FormatRow(Menu& menu, std::int16_t code) {
  const int row = code >= kFirstResultRow ? code : menu.MenuRow - code;
  if (row < 0 || row >= static_cast<int>(menu.RowText.size())) return;
  const int loc_row = menu.MenuRow > kLocatorRowA ? kLocatorRowB : kLocatorRowA;

  const char letter = HemisphereLetter(row, menu.WorkValue);
  const std::int64_t t = WholeSeconds(menu.WorkValue);
  char buffer[kAngleTextBuffer];
  menu.RowText[row] = AngleText(t, letter, buffer);

  if (row < kFirstResultRow) {
    menu.StationCoord[row] = menu.WorkValue * DegToRad;
    menu.RowText[kLocatorRowA].SetLength(kLocatorRowLength);
    menu.RowText[kLocatorRowB].SetLength(kLocatorRowLength);
    EncodeLocator(menu, loc_row);
  } else {
    PathLoss(menu);
  }
}

void EncodeLocator(Menu& menu, int loc_row) {
  if (loc_row != kLocatorRowA && loc_row != kLocatorRowB) return;
  const long double longitude = menu.StationCoord[loc_row - 1];
  const long double latitude = menu.StationCoord[loc_row - 2];
  // Units of 5 minutes of longitude east of 180 W, of 2.5 minutes of latitude north of 90 S.
  std::int16_t x = GridIndex((kLongitudeOffset_deg - longitude / DegToRad) * 12);
  std::int16_t y = GridIndex((latitude / DegToRad + kLatitudeOffset_deg) * 24);
  // The offsets lift a longitude a hair east of 180 (which the fold of a destination point can
  // give) and a latitude on a pole one cell past the grid: 180 E is 180 W, where the first
  // field begins, and a pole belongs to the last row of cells.
  if (x == kGridUnits) x = 0;
  if (y == kGridUnits) y = kGridUnits - 1;

  auto& text = menu.RowText[loc_row];
  text[kLocatorFirstChar + 0] = static_cast<char>('A' + x / 240);
  text[kLocatorFirstChar + 1] = static_cast<char>('A' + y / 240);
  text[kLocatorFirstChar + 2] = static_cast<char>('0' + x % 240 / 24);
  text[kLocatorFirstChar + 3] = static_cast<char>('0' + y % 240 / 24);
  text[kLocatorFirstChar + 4] = static_cast<char>('A' + x % 24);
  text[kLocatorFirstChar + 5] = static_cast<char>('A' + y % 24);
}

bool DecodeLocator(Menu& menu) {
  if (menu.MenuRow != kLocatorRowA && menu.MenuRow != kLocatorRowB) return false;

  ShortText<6> c;
  std::size_t n = 0;  // characters other than blanks
  for (std::size_t i = 0; i < menu.EditBuffer.size(); ++i) {
    if (menu.EditBuffer[i] == ' ') continue;
    c.Append(menu.EditBuffer[i]);
    ++n;
  }
  if (n < 2 || n > 6) return false;
  // A short locator is completed to the centre of what it names: "55AA" after 2 or 3
  // characters, "55MM" after 4 or 5, position by position from the third character.
  const std::string_view padding = entry::LocatorPadding.substr(n / 4 * 4, 4);
  while (c.size() < 6) c.Append(padding[c.size() - 2]);

  if (c[0] < 'A' || c[0] > 'R' || c[1] < 'A' || c[1] > 'R') return false;
  if (c[2] > '9' || c[3] > '9') return false;
  if (c[4] < 'A' || c[5] < 'A') return false;

  const int f1 = c[0] - 'A', f2 = c[1] - 'A';
  const int d3 = c[2] - '0', d4 = c[3] - '0';
  const int s5 = c[4] - 'A', s6 = c[5] - 'A';
  // The centre of the subsquare: in units of 2.5 minutes of longitude west of 180 E ...
  menu.WorkValue = static_cast<long double>(4319 - 480 * f1 - 48 * d3 - 2 * s5) / 24;
  FormatRow(menu, 1);
  // ... and of 1.25 minutes of latitude north of 90 S.
  menu.WorkValue = static_cast<long double>(480 * f2 + 48 * d4 + 2 * s6 - 4319) / 48;
  FormatRow(menu, 2);
  return true;
}

}  // namespace brelix::calc
