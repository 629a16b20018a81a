// The d:mm:ss text of an angle with its hemisphere letter.
#include "model/calc/angle_text.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/real80/real80.h"

namespace brelix::calc {
namespace {

// Seconds per degree, a hair above 3600 so that a value exactly halfway between two whole
// seconds rounds up in spite of the ties-to-even rounding.
constexpr double kSecondsPerDegree = 3600.000000000001;

char HemisphereLetter(AngleKind kind, Real80 value_deg) {
  if (value_deg == 0) return ' ';
  if (kind == AngleKind::kLatitude) return value_deg >= 0 ? 'N' : 'S';
  if (kind == AngleKind::kLongitude) return value_deg >= 0 ? 'W' : 'E';
  return ' ';
}

// Whole seconds of arc in |value_deg|, to nearest with ties to even. Held in 64 bits so that no
// value the Menu can carry (a frequency of 100000 passes through here too) overflows.
std::int64_t WholeSeconds(Real80 value_deg) {
  const Real80 t = real80::NearbyInt(real80::Fabs(value_deg) * kSecondsPerDegree);
  constexpr Real80 kLimit = 9.0e18_r80;
  if (!(t < kLimit)) return static_cast<std::int64_t>(kLimit);
  return real80::WholeToInt64(t);
}

}  // namespace

Text AngleText(const Real80& value_deg, AngleKind kind) {
  const char letter = HemisphereLetter(kind, value_deg);
  const std::int64_t t = WholeSeconds(value_deg);
  const std::int64_t degrees = t / 3600;
  const int minutes = static_cast<int>(t % 3600 / 60);
  const int seconds = static_cast<int>(t % 60);
  std::size_t degree_digits = 1;
  for (std::int64_t rest = degrees / 10; rest > 0; rest /= 10) ++degree_digits;
  const std::size_t degree_width = degree_digits < 3 ? 3 : degree_digits;  // blanks before
  return Text::Written(degree_width + 9, [&](char* first) {
    char* colon = first + degree_width;
    char* d = colon;
    std::int64_t rest = degrees;
    do {
      *--d = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest > 0);
    while (d > first) *--d = ' ';
    *colon++ = ':';
    *colon++ = static_cast<char>('0' + minutes / 10);
    *colon++ = static_cast<char>('0' + minutes % 10);
    *colon++ = ':';
    *colon++ = static_cast<char>('0' + seconds / 10);
    *colon++ = static_cast<char>('0' + seconds % 10);
    *colon++ = ' ';
    *colon++ = letter;
    *colon = ' ';
  });
}

}  // namespace brelix::calc
