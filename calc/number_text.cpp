// The texts of the Menu's numbers at a constant number of significant digits.
#include "calc/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace brelix::calc {
namespace {

constexpr double kLn10 = 2.302585092994;
// Lifts a value a few parts in a million below a power of ten into the next decade, so that
// it is shown with one decimal fewer ("10.00", not "10.000", for 9.99996).
constexpr double kDecimalNudge = 1.000005001;
constexpr std::size_t kNumberWidth = 6;

// Powers of ten at the decade boundaries that can change a count of decimals.
constexpr long double kPowerOfTen[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
constexpr int kMostDigits = 4;

}  // namespace

int DecimalsFor(double x, int digits) {
  const long double nudged = std::fabs(x * static_cast<long double>(kDecimalNudge));
  // Zero has no decade; it is shown with the most decimals, as values just above it are.
  if (!(nudged > 0) || !std::isfinite(nudged)) return digits;
  // Only the decades from 10 to 10^digits change the count. Away from their boundaries n is the
  // number of them below the value; near one the logarithm decides, as the rule is written.
  for (int k = 1; k <= digits && k <= kMostDigits; ++k) {
    if (std::fabs(nudged - kPowerOfTen[k]) <= kPowerOfTen[k] * 1e-9L) {
      const long double n = std::trunc(std::log(nudged) / kLn10);
      return n <= 0 ? digits : (n >= digits ? 0 : digits - static_cast<int>(n));
    }
  }
  int n = 0;
  while (n < digits && n < kMostDigits && nudged >= kPowerOfTen[n + 1]) ++n;
  return digits - n;
}

std::string FixedText(double x, int decimals) {
  char buffer[kNumberWidth + 32];
  char* const first = buffer + kNumberWidth;
  const auto [last, error] =
      std::to_chars(first, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (error != std::errc()) return std::string(kNotAvailableText);
  const std::size_t length = static_cast<std::size_t>(last - first);
  const std::size_t pad = length < kNumberWidth ? kNumberWidth - length : 0;
  std::fill(first - pad, first, ' ');
  return std::string(first - pad, length + pad);
}

std::string NumberText(double x, int significant_digits) {
  return FixedText(x, DecimalsFor(x, significant_digits));
}

}  // namespace brelix::calc
