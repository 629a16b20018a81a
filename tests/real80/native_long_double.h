// The platform's long double beside the software 80-bit type, bit for bit, where long double is
// the x87 80-bit format (x86-64): the reference the software type is measured against.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "base/real80/soft_real80.h"

namespace brelix::test {

inline constexpr bool kLongDoubleIsX87 = LDBL_MANT_DIG == 64;

#define BRELIX_NEEDS_X87_LONG_DOUBLE()   \
  if (!::brelix::test::kLongDoubleIsX87) \
  GTEST_SKIP() << "long double is not the x87 80-bit format here: no native reference"

inline SoftReal80 FromNative(long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  return SoftReal80::FromBits((sign_exponent & 0x8000) != 0,
                              static_cast<std::uint16_t>(sign_exponent & 0x7FFF), significand);
}

inline long double ToNative(SoftReal80 x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.Significand();
  const std::uint16_t sign_exponent = x.SignExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  long double r;
  std::memcpy(&r, bytes, sizeof r);
  return r;
}

// The same bits; any two NaNs count as the same.
inline bool SameBits(SoftReal80 a, SoftReal80 b) {
  if (a.IsNaN() || b.IsNaN()) return a.IsNaN() && b.IsNaN();
  return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

}  // namespace brelix::test
