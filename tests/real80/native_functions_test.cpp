// Where Real80 is long double: the functions that remember their last arguments, the cut
// toward zero, the conversion of whole numbers and the short decimal reading give the C
// library's values to the bit, for arguments met again, in any order, and at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "base/real80/real80.h"
#include "base/real80/short_decimal.h"
#include "tests/real80/native_long_double.h"

namespace brelix {
namespace {

#if BRELIX_REAL80_IS_LONG_DOUBLE

using test::FromNative;
using test::SameBits;

// Random and edge arguments go through the real80 functions and, beside them, through the C
// library's long double functions, and FromNative and SameBits compare sign, exponent and
// significand of the two results. Spread makes the random arguments, with bits set below the last
// place of a double. The first two tests repeat arguments, so that an answer kept from an earlier
// call is held to the same standard as a fresh one. The generators have fixed seeds, so a failing
// index or text comes up again on the next run.
long double Spread(std::mt19937_64& g, double low, double high) {
  const double x = std::uniform_real_distribution<double>(low, high)(g);
  return static_cast<long double>(x) * (1 + static_cast<long double>(g() % 4096) * 0x1p-63L);
}

TEST(NativeFunctions, RememberedValuesAreTheLibrarys) {
  std::mt19937_64 g(2112);
  long double recent[6] = {};
  for (int i = 0; i < 200000; ++i) {
    // A new argument most of the time, else one of the last few again, or its negation.
    long double x = Spread(g, -7, 7);
    const unsigned pick = static_cast<unsigned>(g() % 10);
    // Picks 0 to 5 take an argument from the ring: slot 3 as it stands, slot 4 negated. From i = 7
    // on each of the six slots has been written, so its initial zeros are not drawn.
    if (pick < 6 && i > 6) x = pick % 2 ? recent[pick] : -recent[pick];
    recent[i % 6] = x;
    ASSERT_TRUE(SameBits(FromNative(real80::Sin(x)), FromNative(sinl(x)))) << i;
    ASSERT_TRUE(SameBits(FromNative(real80::Cos(x)), FromNative(cosl(x)))) << i;
    // SinCos gets an argument that Sin and Cos have just been given, so all three must agree on it
    // however each came by its answer.
    const auto both = real80::SinCos(x);
    ASSERT_TRUE(SameBits(FromNative(both.sin), FromNative(sinl(x)))) << i;
    ASSERT_TRUE(SameBits(FromNative(both.cos), FromNative(cosl(x)))) << i;
    ASSERT_TRUE(SameBits(FromNative(real80::ArcTan(x)), FromNative(atanl(x)))) << i;
    ASSERT_TRUE(SameBits(FromNative(real80::Exp(x * 10)), FromNative(expl(x * 10)))) << i;
    // The added 1e-6 keeps the logarithm's argument above zero even for x = 0; the factor spreads
    // it up to about 7000.
    const long double positive = fabsl(x) * 1000 + 1e-6L;
    ASSERT_TRUE(SameBits(FromNative(real80::Ln(positive)), FromNative(logl(positive)))) << i;
  }
}

TEST(NativeFunctions, SpecialArgumentsAsTheLibrary) {
  // Beside signed zeros, infinities, a NaN and a subnormal (1e-4940) stand the limits of the
  // exponential: e^11356 is still finite, while e^-11400 lies below half the smallest subnormal
  // and rounds to zero. SameBits tells -0 from +0 but takes two NaNs as equal, which Ln of the
  // negative cases needs.
  const long double cases[] = {0.0L,     -0.0L,    HUGE_VALL, -HUGE_VALL, NAN,    1e-4940L,
                               -1e4000L, 11000.0L, 11356.0L,  -11400.0L,  1e300L, -1.0L};
  for (int round = 0; round < 2; ++round) {  // the second round may find them remembered
    for (const long double x : cases) {
      EXPECT_TRUE(SameBits(FromNative(real80::Sin(x)), FromNative(sinl(x)))) << x;
      EXPECT_TRUE(SameBits(FromNative(real80::Cos(x)), FromNative(cosl(x)))) << x;
      EXPECT_TRUE(SameBits(FromNative(real80::ArcTan(x)), FromNative(atanl(x)))) << x;
      EXPECT_TRUE(SameBits(FromNative(real80::Ln(x)), FromNative(logl(x)))) << x;
      EXPECT_TRUE(SameBits(FromNative(real80::Exp(x)), FromNative(expl(x)))) << x;
    }
  }
}

TEST(NativeFunctions, TruncAndWholeNumbersAsTheLibrary) {
  std::mt19937_64 g(77);
  std::vector<long double> cases = {0.0L,     -0.0L,     0.5L,       -0.5L,
                                    0.999L,   -0.999L,   1.0L,       -1.0L,
                                    2.5L,     -2.5L,     1e-4940L,   -1e-4940L,
                                    0x1p62L,  0x1p63L,   -0x1p63L,   0x1p63L - 0.5L,
                                    1e30L,    HUGE_VALL, -HUGE_VALL, 4319.999999999999L,
                                    -32768.5L};
  for (int i = 0; i < 100000; ++i) cases.push_back(Spread(g, -1e6, 1e6) / (1 + g() % 1000));
  for (const long double x : cases) {
    EXPECT_TRUE(SameBits(FromNative(real80::Trunc(x)), FromNative(truncl(x)))) << x;
    const long double whole = rintl(x);
    EXPECT_TRUE(SameBits(FromNative(real80::NearbyInt(x)), FromNative(nearbyintl(x)))) << x;
    // Casting a value of 2^63 or more to long long is undefined, so those are left out. 2^63 - 0.5
    // is among them: it is a tie, and rintl takes it to the even 2^63.
    if (fabsl(whole) < 0x1p63L) {
      EXPECT_EQ(real80::WholeToInt64(whole), static_cast<long long>(whole)) << x;
    }
  }
  const long double nan = NAN;
  EXPECT_TRUE(std::isnan(real80::Trunc(nan)));
}

TEST(ShortDecimal, ReadsAsStrtold) {
  std::mt19937_64 g(1996);
  int read_short = 0;
  for (int i = 0; i < 200000; ++i) {
    // Up to 24 digits, a point anywhere or none, sometimes an exponent.
    const int digits = 1 + static_cast<int>(g() % 24);
    // One text in four has no point. Otherwise the point may also follow the last digit, which is
    // why the loop below makes one pass more than there are digits.
    const int point_at = g() % 4 != 0 ? static_cast<int>(g() % (digits + 1)) : -1;
    std::string text;
    for (int k = 0; k <= digits; ++k) {
      if (k == point_at) text.push_back('.');
      if (k < digits) text.push_back(static_cast<char>('0' + g() % 10));
    }
    if (g() % 3 == 0) {
      text += g() % 2 ? 'e' : 'E';
      if (g() % 2) text += g() % 2 ? '-' : '+';
      text += std::to_string(g() % 40);
    }
    const auto quick = real80::ShortDecimal(text);
    // An empty result means the text was declined, which is allowed here; only a value that is
    // given must match strtold.
    if (!quick) continue;
    ++read_short;
    ASSERT_TRUE(SameBits(FromNative(*quick), FromNative(std::strtold(text.c_str(), nullptr))))
        << text;
  }
  // Without this floor a reader that declined everything would pass the loop above.
  EXPECT_GT(read_short, 50000);
  // The exponent limit falls where powers of ten stop being exact in 64 bits: 10^27 is 5^27 times
  // 2^27 and 5^27 takes 63 bits, while 5^28 takes 66.
  const char* const not_short[] = {"",
                                   ".",
                                   "e5",
                                   "1e",
                                   "1.2.3",
                                   "-1",
                                   "+1",
                                   " 1",
                                   "1 ",
                                   "1e+",
                                   "1x",
                                   "1e99999999999",
                                   "12345678901234567890",
                                   "18446744073709551616",  // 2^64: wraps to 0 in 64 bits
                                   "0018446744073709551616",
                                   "1e28",
                                   "1e-28"};
  for (const char* text : not_short) EXPECT_FALSE(real80::ShortDecimal(text)) << text;
  for (const char* text : {"1e5", "2.5E-1", "1e"}) {
    EXPECT_FALSE(real80::ShortDecimal(text, real80::DecimalExponent::kRefused)) << text;
  }
  EXPECT_TRUE(real80::ShortDecimal("12.5", real80::DecimalExponent::kRefused));
  // The accepted side of the same limits: nineteen nines, exponents of 27 either way, and a point
  // with digits on one side only.
  const char* const edges[] = {
      "0",  "000.000", "9999999999999999999",           "1e27", "1e-27", "0.5",
      "5.", ".5",      "0.000000000000000000000000001", "1E+3"};
  for (const char* text : edges) {
    const auto quick = real80::ShortDecimal(text);
    ASSERT_TRUE(quick) << text;
    EXPECT_TRUE(SameBits(FromNative(*quick), FromNative(std::strtold(text, nullptr)))) << text;
  }
}

#endif

}  // namespace
}  // namespace brelix
