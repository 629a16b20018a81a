// brelix::Real80, the program's 80-bit number: long double where that is the x87 80-bit format
// (x86-64), with its functions forwarding to the C library at no cost; elsewhere, or with
// BRELIX_SOFT_REAL80, the software type of the same format and rounding
// (base/real80/soft_real80.h).
#pragma once

#include <cfloat>

#if LDBL_MANT_DIG == 64 && !defined(BRELIX_SOFT_REAL80)
#define BRELIX_REAL80_IS_LONG_DOUBLE 1
#include <cmath>
#include <cstdint>
#include <cstdlib>
#else
#define BRELIX_REAL80_IS_LONG_DOUBLE 0
#include "base/real80/decimal_to_soft_real80.h"
#include "base/real80/soft_functions.h"
#include "base/real80/soft_real80_stream.h"
#endif

namespace brelix {

#if BRELIX_REAL80_IS_LONG_DOUBLE

using Real80 = long double;

// An 80-bit constant: 1.5707963267948966_r80 is the long double literal 1.5707963267948966L.
constexpr Real80 operator""_r80(long double x) {
  return x;
}
constexpr Real80 operator""_r80(unsigned long long x) {
  return static_cast<Real80>(x);
}

namespace real80 {
// The C library's 80-bit functions, each remembering its last few arguments on each thread
// (base/real80/native_functions.cpp): a calculation that meets the same angle again (a path and its
// way back) gets the very value the library gave the first time, without computing it again.
Real80 Sin(Real80 x);
Real80 Cos(Real80 x);
Real80 ArcTan(Real80 x);
Real80 Ln(Real80 x);
Real80 Exp(Real80 x);
// sin x and cos x from one argument reduction, each the same to the bit as Sin and Cos give.
struct SinCosResult {
  Real80 sin, cos;
};
SinCosResult SinCos(Real80 x);
inline Real80 Sqrt(Real80 x) {
  return std::sqrt(x);
}
inline Real80 Fabs(Real80 x) {
  return std::fabs(x);
}
// x cut toward zero: |x| rounded in the unit's mode (to nearest), one less where that went up,
// the sign put back. Neither the unit's control word switched to cutting and back (truncl's
// way) nor the fraction's bits cleared in memory, which stalls store forwarding: both cost
// several times as much.
inline Real80 Trunc(Real80 x) {
  const Real80 magnitude = std::fabs(x);
  Real80 cut = std::rint(magnitude);
  if (cut > magnitude) cut -= 1;
  return std::signbit(x) ? -cut : cut;
}
// Nothing changes the rounding mode from to-nearest and no trap is set for an inexact result,
// so rint gives nearbyint's value to the bit; it spares saving and restoring the whole
// floating-point environment, which costs the C library's nearbyintl fifty times as much.
inline Real80 NearbyInt(Real80 x) {
  return std::rint(x);
}
// A whole number, |x| < 2^63, as a 64-bit integer. It is already whole, so rounding it in the
// unit's mode (to nearest) is exact, and the unit's control word need not be switched to
// cutting toward zero and back, as a cast does.
inline long long WholeToInt64(Real80 x) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  long long r;
  __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
  return r;
#else
  return static_cast<long long>(x);
#endif
}
inline bool IsFinite(Real80 x) {
  return std::isfinite(x);
}
// A plain decimal number ([digits][.digits][e[sign]digits]), correctly rounded.
inline Real80 FromDecimal(const char* text) {
  return std::strtold(text, nullptr);
}
}  // namespace real80

#else

using Real80 = SoftReal80;

// An 80-bit constant, read from the literal's own text at compile time.
template <char... kText>
consteval Real80 operator""_r80() {
  constexpr char text[] = {kText...};
  return DecimalToSoftReal80(std::string_view(text, sizeof...(kText)));
}

namespace real80 {
inline Real80 FromDecimal(const char* text) {
  return DecimalToSoftReal80(text);
}
struct SinCosResult {
  Real80 sin, cos;
};
inline SinCosResult SinCos(Real80 x) {
  return {Sin(x), Cos(x)};
}
inline long long WholeToInt64(Real80 x) {
  return static_cast<long long>(x);
}
}  // namespace real80

#endif

}  // namespace brelix
