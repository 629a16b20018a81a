// The elementary functions of the software 80-bit type: computed at 128 bits and rounded once,
// so that they are correctly rounded but for rare near-halfway cases. The logarithm is the
// x87 unit's: log2(x) times ln 2 as the unit holds it.
#pragma once

#include "base/real80/soft_real80.h"

namespace brelix::real80 {

SoftReal80 Sin(SoftReal80 x);
SoftReal80 Cos(SoftReal80 x);
SoftReal80 ArcTan(SoftReal80 x);
SoftReal80 Ln(SoftReal80 x);
SoftReal80 Exp(SoftReal80 x);

constexpr SoftReal80 Sqrt(SoftReal80 x) {
  return SquareRoot(x);
}
constexpr SoftReal80 Fabs(SoftReal80 x) {
  return x.Negative() ? -x : x;
}
constexpr bool IsFinite(SoftReal80 x) {
  return x.IsFinite();
}

// x cut toward zero to a whole number (as truncl).
constexpr SoftReal80 Trunc(SoftReal80 x) {
  if (!x.IsFinite() || x.IsZero()) return x;
  const int e = x.BiasedExponent() - real80_detail::kExponentBias;  // x = 1.f * 2^e
  if (e >= 63) return x;
  if (e < 0) return SoftReal80::FromBits(x.Negative(), 0, 0);
  const std::uint64_t mask = ~std::uint64_t{0} << (63 - e);
  return SoftReal80::FromBits(x.Negative(), static_cast<std::uint16_t>(x.BiasedExponent()),
                              x.Significand() & mask);
}

// x rounded to a whole number, halfway to even (as nearbyintl in the default rounding mode).
constexpr SoftReal80 NearbyInt(SoftReal80 x) {
  if (!x.IsFinite() || x.IsZero()) return x;
  const int e = x.BiasedExponent() - real80_detail::kExponentBias;
  if (e >= 63) return x;
  // The integer part's last bit lies at 2^0; rounding m * 2^(e-63) at that place.
  const real80_detail::U128 m = x.Significand();
  const int drop = 63 - e;  // 1..(large)
  if (drop > 64) return SoftReal80::FromBits(x.Negative(), 0, 0);
  const real80_detail::U128 kept = m >> drop;
  const real80_detail::U128 rest = m & ((real80_detail::U128{1} << drop) - 1);
  const real80_detail::U128 half = real80_detail::U128{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (kept & 1) != 0);
  return SoftReal80::RoundPack(x.Negative(), 0, kept + (up ? 1 : 0), false);
}

}  // namespace brelix::real80
