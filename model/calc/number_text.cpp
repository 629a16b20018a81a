// The texts of the Menu's numbers at a constant number of significant digits.
#include "model/calc/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/real80/real80.h"

namespace brelix::calc {
namespace {

constexpr double kLn10 = 2.302585092994;
// Lifts a value a few parts in a million below a power of ten into the next decade, so that
// it is shown with one decimal fewer ("10.00", not "10.000", for 9.99996).
constexpr double kDecimalNudge = 1.000005001;
constexpr std::size_t kNumberWidth = 6;

// Powers of ten at the decade boundaries that can change a count of decimals.
constexpr Real80 kPowerOfTen[] = {1.0_r80, 10.0_r80, 100.0_r80, 1000.0_r80, 10000.0_r80};
constexpr int kMostDigits = 4;

// The fixed text of x with `decimals` decimals, as to_chars gives it, from integer arithmetic
// alone: x is m * 2^e exactly, so x * 10^decimals is m * 10^decimals / 2^-e, rounded to nearest
// with an exact tie to even. Covers the Menu's numbers (|x| below 2^40, up to six decimals);
// anything else is left to to_chars, which takes ten times as long.
constexpr int kMostFastDecimals = 6;
__extension__ using Unsigned128 = unsigned __int128;  // GCC's and Clang's, on 64-bit targets
constexpr std::uint64_t kPowerOfTenWhole[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// x * 10^decimals rounded, in `scaled`, when the integer arithmetic covers x.
bool FastScaled(double x, int decimals, std::uint64_t& scaled, bool& negative) {
  if (decimals < 0 || decimals > kMostFastDecimals) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  negative = (bits >> 63) != 0;
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased_exponent == 0 && m == 0) {
    scaled = 0;
    return true;
  }
  if (biased_exponent == 0 || biased_exponent == 0x7FF) return false;  // subnormal, inf, NaN
  m |= std::uint64_t{1} << 52;
  const int shift = 1075 - biased_exponent;      // x = m / 2^shift
  if (shift <= 12 || shift > 120) return false;  // |x| from 2^40, or far below a unit
  const Unsigned128 product = static_cast<Unsigned128>(m) * kPowerOfTenWhole[decimals];
  Unsigned128 rounded = product >> shift;
  const Unsigned128 rest = product - (rounded << shift);
  const Unsigned128 half = Unsigned128{1} << (shift - 1);
  if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  scaled = static_cast<std::uint64_t>(rounded);  // below 2^40 * 10^6 < 2^60
  return true;
}

// The text of `scaled` / 10^decimals, at least one digit before the point, blanks before it up
// to `width`, written straight into the text that keeps it (a copy of a text just written stalls).
Text ScaledText(std::uint64_t scaled, int decimals, bool negative, std::size_t width) {
  int digits = 1;
  for (std::uint64_t rest = scaled / 10; rest != 0; rest /= 10) ++digits;
  if (digits <= decimals) digits = decimals + 1;
  const std::size_t length =
      static_cast<std::size_t>(negative) + static_cast<std::size_t>(digits) + (decimals > 0);
  const std::size_t pad = length < width ? width - length : 0;
  return Text::Written(pad + length, [&](char* first) {
    char* p = first + pad + length;  // from the last digit back
    std::uint64_t rest = scaled;
    for (int i = 0; i < decimals; ++i) {
      *--p = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    if (decimals > 0) *--p = '.';
    for (int i = decimals; i < digits; ++i) {
      *--p = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    if (negative) *--p = '-';
    while (p > first) *--p = ' ';
  });
}

}  // namespace

int DecimalsFor(double x, int digits) {
  const Real80 nudged = real80::Fabs(x * static_cast<Real80>(kDecimalNudge));
  // Zero has no decade; it is shown with the most decimals, as values just above it are.
  if (!(nudged > 0) || !real80::IsFinite(nudged)) return digits;
  // Only the decades from 10 to 10^digits change the count. Away from their boundaries n is the
  // number of them below the value; near one the logarithm decides, as the rule is written.
  int n = 0;
  while (n < digits && n < kMostDigits && nudged >= kPowerOfTen[n + 1]) ++n;
  // A value that near a boundary lies within a factor of 10 of it, so the boundary is the n-th
  // or the next: the others need not be tried.
  const int last_boundary = digits < kMostDigits ? digits : kMostDigits;
  for (int k = n > 1 ? n : 1; k <= n + 1 && k <= last_boundary; ++k) {
    if (real80::Fabs(nudged - kPowerOfTen[k]) <= kPowerOfTen[k] * 1e-9_r80) {
      const Real80 whole_decades = real80::Trunc(real80::Ln(nudged) / kLn10);
      return whole_decades <= 0
                 ? digits
                 : (whole_decades >= digits ? 0 : digits - static_cast<int>(whole_decades));
    }
  }
  return digits - n;
}

Text FixedText(double x, int decimals) {
  std::uint64_t scaled = 0;
  bool negative = false;
  if (FastScaled(x, decimals, scaled, negative)) {
    return ScaledText(scaled, decimals, negative, kNumberWidth);
  }
  char buffer[kNumberWidth + 32];
  char* const first = buffer + kNumberWidth;
  const char* last = nullptr;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars; its printf rounds alike.
  const std::size_t room = sizeof buffer - kNumberWidth;
  const int written = std::snprintf(first, room, "%.*f", decimals, x);
  if (written < 0 || static_cast<std::size_t>(written) >= room) return Text(kNotAvailableText);
  last = first + written;
#else
  const auto [end, error] =
      std::to_chars(first, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (error != std::errc()) return Text(kNotAvailableText);
  last = end;
#endif
  const std::size_t length = static_cast<std::size_t>(last - first);
  const std::size_t pad = length < kNumberWidth ? kNumberWidth - length : 0;
  std::fill(first - pad, first, ' ');
  return Text(std::string_view(first - pad, length + pad));
}

Text NumberText(double x, int significant_digits) {
  return FixedText(x, DecimalsFor(x, significant_digits));
}

}  // namespace brelix::calc
