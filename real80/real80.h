// brelix::Real80, the program's 80-bit number: long double where that is the x87 80-bit format
// (x86-64), with its functions forwarding to the C library at no cost; elsewhere, or with
// BRELIX_SOFT_REAL80, the software type of the same format and rounding (real80/soft_real80.h).
#pragma once

#include <cfloat>

#if LDBL_MANT_DIG == 64 && !defined(BRELIX_SOFT_REAL80)
#define BRELIX_REAL80_IS_LONG_DOUBLE 1
#include <cmath>
#include <cstdlib>
#else
#define BRELIX_REAL80_IS_LONG_DOUBLE 0
#include "real80/decimal_to_soft_real80.h"
#include "real80/soft_functions.h"
#include "real80/soft_real80_stream.h"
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
inline Real80 Sin(Real80 x) {
  return std::sin(x);
}
inline Real80 Cos(Real80 x) {
  return std::cos(x);
}
inline Real80 ArcTan(Real80 x) {
  return std::atan(x);
}
inline Real80 Sqrt(Real80 x) {
  return std::sqrt(x);
}
inline Real80 Ln(Real80 x) {
  return std::log(x);
}
inline Real80 Exp(Real80 x) {
  return std::exp(x);
}
inline Real80 Fabs(Real80 x) {
  return std::fabs(x);
}
inline Real80 Trunc(Real80 x) {
  return std::trunc(x);
}
inline Real80 NearbyInt(Real80 x) {
  return std::nearbyint(x);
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
}  // namespace real80

#endif

}  // namespace brelix
