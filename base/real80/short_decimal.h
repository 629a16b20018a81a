// A short decimal number read into 80 bits by one multiplication or division, where that is
// exact: at most 19 significant digits (a whole number below 2^64) and a power of ten within
// 10^27 (5^27 < 2^64, so the power is exact too). One correctly rounded operation on exact
// operands gives the correctly rounded value, which is what strtold gives, at a small part of
// its cost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/real80/real80.h"

namespace brelix::real80 {

enum class DecimalExponent { kAllowed, kRefused };

// [digits][.digits][(e|E)[sign]digits] and nothing else, with at least one digit before the
// exponent (and no exponent where it is refused); nullopt where the text is anything else or the
// number is not short. Only where Real80 is long double: the software type reads every decimal
// number correctly rounded alike.
inline std::optional<Real80> ShortDecimal(
    std::string_view text, DecimalExponent exponent_part = DecimalExponent::kAllowed) {
#if !BRELIX_REAL80_IS_LONG_DOUBLE
  (void)text;
  (void)exponent_part;
  return std::nullopt;
#else
  constexpr int kMostDigits = 19, kMostPower = 27;
  std::uint64_t whole = 0;
  int digits = 0, power = 0;  // significant digits kept; the power of ten they are scaled by
  bool any_digit = false;
  std::size_t i = 0;
  // Without a branch on the digit, which the processor mispredicts for every leading zero: a
  // digit counts from the first nonzero one on, and whole may wrap only past the 19th.
  auto take = [&](char c, bool after_point) {
    any_digit = true;
    whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    digits += digits != 0 || whole != 0 ? 1 : 0;
    power -= after_point ? 1 : 0;
    return digits <= kMostDigits;
  };
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (!take(text[i], false)) return std::nullopt;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (!take(text[i], true)) return std::nullopt;
    }
  }
  if (!any_digit) return std::nullopt;
  if (exponent_part == DecimalExponent::kAllowed && i < text.size() &&
      (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    int exponent = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (exponent > 1000) return std::nullopt;
      exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == first) return std::nullopt;
    power += negative ? -exponent : exponent;
  }
  if (i != text.size()) return std::nullopt;
  if (whole == 0) return static_cast<Real80>(0);
  if (power < -kMostPower || power > kMostPower) return std::nullopt;
  // The powers 10^0 .. 10^27, each exact (made at compile time by exact multiplications).
  static constexpr auto kPowers = [] {
    std::array<Real80, kMostPower + 1> p{};
    p[0] = 1;
    for (int k = 1; k <= kMostPower; ++k) p[k] = p[k - 1] * 10;
    return p;
  }();
  const Real80 value = static_cast<Real80>(whole);
  return power < 0 ? value / kPowers[-power] : value * kPowers[power];
#endif
}

}  // namespace brelix::real80
