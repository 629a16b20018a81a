// Sine, cosine, arc tangent, logarithm and exponential of the software 80-bit type, at 128 bits.
#include "base/real80/soft_functions.h"

#include "base/real80/wide_float.h"

namespace brelix::real80 {
namespace {

using real80_detail::FromConstant;
using real80_detail::FromInteger;
using real80_detail::FromSoft;
using real80_detail::kExponentBias;
using real80_detail::U128;
using real80_detail::Wide;

SoftReal80 InvalidResult() {
  real80_detail::RaiseInvalid();
  return SoftReal80::FromBits(true, 0x7FFF, real80_detail::kIndefiniteSignificand);
}

// x rounded to the nearest whole number (halfway away from zero), for |x| < 2^62.
long NearestInteger(const Wide& x) {
  if (x.significand == 0 || x.exponent <= -129) return 0;
  const int shift = -x.exponent;  // x.exponent < 0 for the values this is given
  const U128 halves = x.significand >> (shift - 1);
  const auto whole = static_cast<long>((halves + 1) >> 1);
  return x.negative ? -whole : whole;
}

// 320 bits, the least significant word first.
struct Product {
  std::uint64_t word[5]{};

  bool Bit(int i) const { return i >= 0 && i < 320 && ((word[i / 64] >> (i % 64)) & 1) != 0; }
  // Bits [low, low + 128), zeros below bit 0.
  U128 Bits(int low) const {
    U128 v = 0;
    for (int i = 127; i >= 0; --i) v = (v << 1) | (Bit(low + i) ? 1 : 0);
    return v;
  }
};

// |x| = (quadrant + f) quarter turns with |f| <= 1/2; r = f * pi/2.
struct QuarterTurns {
  int quadrant = 0;
  Wide r;
};

// The reduction of |x| >= 1/2 by the bits of 2/pi (Payne and Hanek): only the 256 bits of 2/pi
// that can reach the quadrant or the 190 bits below it take part.
QuarterTurns Reduce(SoftReal80 x) {
  const std::uint64_t m = x.Significand();
  const int q = x.BiasedExponent() - kExponentBias - 63;  // |x| = m * 2^q, q >= -64
  const int first_bit = q - 1 > 1 ? q - 1 : 1;            // earlier bits give multiples of 4
  const int first_word = (first_bit - 1) / 64;
  Product p;
  U128 carry = 0;
  for (int i = 0; i < 4; ++i) {  // m times the window, from its last word
    const U128 t = U128{m} * real80_detail::kTwoOverPiBits[first_word + 3 - i] + carry;
    p.word[i] = static_cast<std::uint64_t>(t);
    carry = t >> 64;
  }
  p.word[4] = static_cast<std::uint64_t>(carry);
  const int point = 64 * first_word + 256 - q;  // bits of p below the binary point
  QuarterTurns result;
  result.quadrant = (p.Bit(point) ? 1 : 0) + (p.Bit(point + 1) ? 2 : 0);
  bool negative = false;
  if (p.Bit(point - 1)) {  // f >= 1/2: the next quarter turn, and f - 1 below it
    negative = true;
    ++result.quadrant;
    for (int i = point; i < 320; ++i) p.word[i / 64] &= ~(std::uint64_t{1} << (i % 64));
    bool borrow = true;  // 2^point - f: the complement of f plus one, within the point
    for (auto& w : p.word) {
      w = ~w + (borrow ? 1 : 0);
      borrow = borrow && w == 0;
    }
    for (int i = point; i < 320; ++i) p.word[i / 64] &= ~(std::uint64_t{1} << (i % 64));
  }
  int top = point - 1;
  while (top >= 0 && !p.Bit(top)) --top;
  if (top < 0) return result;
  const Wide f = real80_detail::Normalised(negative, top - 127 - point, p.Bits(top - 127));
  result.r = real80_detail::Multiply(f, FromConstant(real80_detail::kHalfPi));
  return result;
}

QuarterTurns ReduceMagnitude(SoftReal80 x) {
  x = Fabs(x);
  if (x.BiasedExponent() < kExponentBias - 1) return {0, FromSoft(x)};  // |x| < 1/2
  return Reduce(x);
}

Wide SinSeries(const Wide& r) {
  return real80_detail::Series(real80_detail::kInverseFactorial, 1, 2, 41, r, true);
}
Wide CosSeries(const Wide& r) {
  return real80_detail::Series(real80_detail::kInverseFactorial, 0, 2, 41, r, true);
}

// Sine (kind 0) or cosine (kind 1) of quarter turns.
SoftReal80 SinOfQuarterTurns(const QuarterTurns& t, int kind, bool negate) {
  const int quadrant = (t.quadrant + kind) & 3;
  Wide v = (quadrant & 1) == 0 ? SinSeries(t.r) : CosSeries(t.r);
  if ((quadrant & 2) != 0) v = real80_detail::Negated(v);
  if (negate) v = real80_detail::Negated(v);
  return real80_detail::ToSoft(v);
}

}  // namespace

SoftReal80 Sin(SoftReal80 x) {
  if (x.IsNaN()) return x + x;
  if (x.IsInfinite()) return InvalidResult();
  if (x.IsZero()) return x;
  return SinOfQuarterTurns(ReduceMagnitude(x), 0, x.Negative());
}

SoftReal80 Cos(SoftReal80 x) {
  if (x.IsNaN()) return x + x;
  if (x.IsInfinite()) return InvalidResult();
  if (x.IsZero()) return 1;
  return SinOfQuarterTurns(ReduceMagnitude(x), 1, false);
}

SoftReal80 ArcTan(SoftReal80 x) {
  using namespace real80_detail;
  if (x.IsNaN()) return x + x;
  if (x.IsZero()) return x;
  const Wide half_pi = FromConstant(kHalfPi);
  if (x.IsInfinite()) return ToSoft(x.Negative() ? Negated(half_pi) : half_pi);
  Wide a = FromSoft(Fabs(x));
  const bool inverted = a.exponent >= -127;  // |x| >= 1: pi/2 - atan(1/|x|)
  if (inverted) a = Divide(FromInteger(1), a);
  // atan(a) = atan(k/16) + atan(t) with t = (a - k/16) / (1 + a k/16), |t| <= 1/32.
  const long k = NearestInteger(Scaled(a, 4));
  const Wide c = Scaled(FromInteger(k), -4);
  const Wide t = Divide(Subtract(a, c), Add(FromInteger(1), Multiply(a, c)));
  const Wide t_squared = Multiply(t, t);
  Wide v = Multiply(t, Series(kInverseOdd, 0, 1, 16, t_squared, true));
  v = Add(FromConstant(kArcTanSixteenths[k]), v);
  if (inverted) v = Subtract(half_pi, v);
  if (x.Negative()) v = Negated(v);
  return ToSoft(v);
}

SoftReal80 Ln(SoftReal80 x) {
  using namespace real80_detail;
  if (x.IsNaN()) return x + x;
  if (x.IsZero()) {
    RaiseDivideByZero();
    return SoftReal80::FromBits(true, 0x7FFF, kIntegerBit);
  }
  if (x.Negative()) return InvalidResult();
  if (x.IsInfinite()) return x;
  // x = M * 2^e with M in (sqrt(1/2), sqrt(2)]; ln M = 2 atanh(s), s = (M - 1) / (M + 1).
  const Wide a = FromSoft(x);
  constexpr U128 kSqrt2 = (U128{0xB504F333F9DE6484ULL} << 64) | 0x597D89B3754ABE9FULL;
  const bool above = a.significand > kSqrt2;
  const int e = a.exponent + 127 + (above ? 1 : 0);
  const Wide mantissa = Scaled(a, -e);
  const Wide one = FromInteger(1);
  const Wide s = Divide(Subtract(mantissa, one), Add(mantissa, one));
  const Wide ln_mantissa =
      Scaled(Multiply(s, Series(kInverseOdd, 0, 1, 31, Multiply(s, s), false)), 1);
  const Wide ln_x = Add(Multiply(FromInteger(e), FromConstant(kLn2)), ln_mantissa);
  return ToSoft(Multiply(ln_x, FromConstant(kX87Ln2OverLn2)));
}

SoftReal80 Exp(SoftReal80 x) {
  using namespace real80_detail;
  if (x.IsNaN()) return x + x;
  if (x.IsInfinite()) return x.Negative() ? SoftReal80() : x;
  // Far past the ends of the range: the overflow, or a zero from the smallest subnormal's half.
  constexpr int kBeyondRange = 1 << 15;
  if (Fabs(x) > SoftReal80(kBeyondRange)) {
    return SoftReal80::RoundPack(false, x.Negative() ? -2 * kBeyondRange : 2 * kBeyondRange, 1,
                                 x.Negative());
  }
  // exp(x) = 2^k exp(r), r = x - k ln 2, |r| <= ln 2 / 2.
  const Wide w = FromSoft(x);
  const long k = NearestInteger(Multiply(w, FromConstant(kInverseLn2)));
  const Wide r = Subtract(w, Multiply(FromInteger(k), FromConstant(kLn2)));
  const Wide v = Series(kInverseFactorial, 0, 1, 31, r, false);
  return ToSoft(Scaled(v, static_cast<int>(k)));
}

}  // namespace brelix::real80
