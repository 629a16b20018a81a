// ADIF's Location: a hemisphere letter, degrees (three digits as written, fewer accepted),
// a blank and decimal minutes.
#include "model/adif/adif_location.h"

#include <cmath>
#include <cstdio>

namespace brelix::adif {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> ReadLocation(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  // Clearing bit 0x20 folds lower case to upper ('n' 0x6E becomes 'N' 0x4E), so one comparison
  // serves both cases.
  const char letter = static_cast<char>(text[0] & ~0x20);
  if (letter != 'N' && letter != 'S' && letter != 'E' && letter != 'W') return std::nullopt;
  std::size_t i = 1;
  int degrees = 0, digits = 0;
  // Stops after three digits, so a fourth is left standing where the blank must be and the text is
  // refused.
  while (i < text.size() && IsDigit(text[i]) && digits < 3) {
    degrees = degrees * 10 + (text[i++] - '0');
    ++digits;
  }
  if (digits == 0 || i >= text.size() || text[i] != ' ') return std::nullopt;
  ++i;
  double minutes = 0;
  int whole = 0;
  while (i < text.size() && IsDigit(text[i]) && whole < 2) {
    minutes = minutes * 10 + (text[i++] - '0');
    ++whole;
  }
  if (whole == 0) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) {
      minutes += (text[i++] - '0') * scale;
      scale /= 10;
    }
    if (i == first) return std::nullopt;
  }
  // Anything left over after the minutes refuses the whole text.
  if (i != text.size() || minutes >= 60) return std::nullopt;
  const double value = degrees + minutes / 60;
  const bool latitude = letter == 'N' || letter == 'S';
  // The limit is checked with the minutes included: N090 00.000 passes, N090 00.001 does not.
  if (value > (latitude ? 90 : 180)) return std::nullopt;
  return letter == 'S' || letter == 'W' ? -value : value;
}

std::string LocationText(double degrees, bool longitude) {
  const char letter = longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
  const double magnitude = std::fabs(degrees);
  // Rounding the whole angle once, before it is split, lets minutes carry into degrees: 50.999995
  // gives 3060000, written 051 00.000 and never 050 60.000. The letter comes from the unrounded
  // value, so a tiny negative latitude is written S000 00.000.
  long thousandths = std::lround(magnitude * 60000);  // minutes to three places
  const long whole = thousandths / 60000;
  thousandths -= whole * 60000;
  char text[64];
  std::snprintf(text, sizeof text, "%c%03ld %02ld.%03ld", letter, whole, thousandths / 1000,
                thousandths % 1000);
  return text;
}

}  // namespace brelix::adif
