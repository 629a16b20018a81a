// The texts of the Menu's numbers at a constant number of significant digits.
#include "calc/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "real80/real80.h"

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

}  // namespace

int DecimalsFor(double x, int digits) {
  const Real80 nudged = real80::Fabs(x * static_cast<Real80>(kDecimalNudge));
  // Zero has no decade; it is shown with the most decimals, as values just above it are.
  if (!(nudged > 0) || !real80::IsFinite(nudged)) return digits;
  // Only the decades from 10 to 10^digits change the count. Away from their boundaries n is the
  // number of them below the value; near one the logarithm decides, as the rule is written.
  for (int k = 1; k <= digits && k <= kMostDigits; ++k) {
    if (real80::Fabs(nudged - kPowerOfTen[k]) <= kPowerOfTen[k] * 1e-9_r80) {
      const Real80 n = real80::Trunc(real80::Ln(nudged) / kLn10);
      return n <= 0 ? digits : (n >= digits ? 0 : digits - static_cast<int>(n));
    }
  }
  int n = 0;
  while (n < digits && n < kMostDigits && nudged >= kPowerOfTen[n + 1]) ++n;
  return digits - n;
}

Text FixedText(double x, int decimals) {
  char buffer[kNumberWidth + 32];
  char* const first = buffer + kNumberWidth;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars; its printf rounds alike.
  const std::size_t room = sizeof buffer - kNumberWidth;
  const int written = std::snprintf(first, room, "%.*f", decimals, x);
  if (written < 0 || static_cast<std::size_t>(written) >= room) {
    return Text(kNotAvailableText);
  }
  const char* const last = first + written;
#else
  const auto [last, error] =
      std::to_chars(first, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (error != std::errc()) return Text(kNotAvailableText);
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
