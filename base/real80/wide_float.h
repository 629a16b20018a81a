// The working precision of the 80-bit elementary functions: a 128-bit significand with a wide
// exponent, every operation truncated, so that the results carry about 60 bits beyond the 64 they
// are rounded to.
#pragma once

#include "base/real80/soft_real80.h"
#include "base/real80/wide_constants.h"

namespace brelix::real80_detail {

struct Wide {
  bool negative = false;
  int exponent = 0;      // the value is significand * 2^exponent
  U128 significand = 0;  // the top bit set, or 0 for zero
};

inline Wide Normalised(bool negative, int exponent, U128 significand) {
  if (significand == 0) return {};
  const int shift = CountLeadingZeros(significand);
  return {negative, exponent - shift, significand << shift};
}

inline Wide FromConstant(const WideConstant& c) {
  return {c.negative, c.exponent, (U128{c.high} << 64) | c.low};
}

inline Wide FromSoft(SoftReal80 x) {  // finite x
  if (x.IsZero()) return {};
  int e = x.BiasedExponent();
  if (e == 0) e = 1;
  return Normalised(x.Negative(), e - kExponentBias - 63, x.Significand());
}

inline Wide FromInteger(long n) {
  const bool negative = n < 0;
  return Normalised(negative, 0, negative ? U128(-n) : U128(n));
}

inline SoftReal80 ToSoft(const Wide& x) {
  return SoftReal80::RoundPack(x.negative, x.exponent, x.significand, false);
}

inline Wide Negated(Wide x) {
  x.negative = !x.negative && x.significand != 0;
  return x;
}

inline Wide Scaled(Wide x, int power_of_two) {
  if (x.significand != 0) x.exponent += power_of_two;
  return x;
}

inline Wide Multiply(const Wide& a, const Wide& b) {
  if (a.significand == 0 || b.significand == 0) return {};
  const auto a1 = static_cast<std::uint64_t>(a.significand >> 64);
  const auto a0 = static_cast<std::uint64_t>(a.significand);
  const auto b1 = static_cast<std::uint64_t>(b.significand >> 64);
  const auto b0 = static_cast<std::uint64_t>(b.significand);
  const U128 high = U128{a1} * b1, cross1 = U128{a1} * b0, cross0 = U128{a0} * b1;
  const U128 low = U128{a0} * b0;
  const U128 middle = (cross1 & ~std::uint64_t{0}) + (cross0 & ~std::uint64_t{0}) + (low >> 64);
  const U128 top = high + (cross1 >> 64) + (cross0 >> 64) + (middle >> 64);
  return Normalised(a.negative != b.negative, a.exponent + b.exponent + 128, top);
}

inline Wide Add(const Wide& a, const Wide& b) {
  if (a.significand == 0) return b;
  if (b.significand == 0) return a;
  // One bit of headroom for the carry; the smaller is cut where it leaves the significand.
  const Wide& big =
      (a.exponent > b.exponent || (a.exponent == b.exponent && a.significand >= b.significand)) ? a
                                                                                                : b;
  const Wide& small = &big == &a ? b : a;
  const int d = big.exponent - small.exponent + 1;
  const U128 x = big.significand >> 1;
  const U128 y = d >= 128 ? 0 : small.significand >> d;
  if (big.negative == small.negative) return Normalised(big.negative, big.exponent + 1, x + y);
  return Normalised(big.negative, big.exponent + 1, x - y);
}

inline Wide Subtract(const Wide& a, const Wide& b) {
  return Add(a, Negated(b));
}

inline Wide Divide(const Wide& a, const Wide& b) {  // b nonzero
  if (a.significand == 0) return {};
  U128 remainder = a.significand >> 1;  // below the divisor, so every quotient bit is 0 or 1
  U128 quotient = 0;
  for (int i = 0; i < 128; ++i) {
    const bool carry = (remainder >> 127) != 0;
    remainder <<= 1;
    quotient <<= 1;
    if (carry || remainder >= b.significand) {
      remainder -= b.significand;
      quotient |= 1;
    }
  }
  return Normalised(a.negative != b.negative, a.exponent - b.exponent - 127, quotient);
}

// Sum of coefficient[i] * x^i for i = first, first + step, ... below count, by Horner's rule in
// x^step; the coefficients' signs alternate when `alternate`.
inline Wide Series(const WideConstant* coefficient, int first, int step, int count, const Wide& x,
                   bool alternate) {
  Wide power = x;
  for (int i = 1; i < step; ++i) power = Multiply(power, x);
  int last = first;
  while (last + step < count) last += step;
  Wide sum = FromConstant(coefficient[last]);
  for (int i = last - step; i >= first; i -= step) {
    sum = Multiply(sum, power);
    sum = alternate ? Subtract(FromConstant(coefficient[i]), sum)
                    : Add(FromConstant(coefficient[i]), sum);
  }
  for (int i = 0; i < first; ++i) sum = Multiply(sum, x);
  return sum;
}

}  // namespace brelix::real80_detail
