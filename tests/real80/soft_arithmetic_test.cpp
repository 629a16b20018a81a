// The software 80-bit type against the x87 unit: + - * / and the square root bit for bit over
// fixed-seed random operands (normal ranges, cancellations, exact ties, the whole exponent range
// with subnormals and overflows), the conversions and the comparisons; and a table of cases
// whose bits are known, which holds on every platform.
#include <gtest/gtest.h>

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "base/real80/decimal_to_soft_real80.h"
#include "base/real80/soft_functions.h"
#include "base/real80/soft_real80_stream.h"
#include "tests/real80/native_long_double.h"

namespace brelix {
namespace {

using test::FromNative;
using test::SameBits;
using test::ToNative;

// Operands are built as raw sign, exponent and significand, so that a chosen bit pattern reaches
// both the software type and the processor unchanged. The random tests draw them from fixed seeds,
// turn them into long double with ToNative, do the same operation on both sides and bring the
// processor's result back with FromNative for SameBits to compare; they skip where long double has
// another format. The table tests need no such reference: their expected bits, values or exception
// flags are written out. The exponent bias defined here places random exponents around 1.
constexpr std::uint16_t kBias = 16383;

// Takes the sign and exponent packed in one word, as the x87 format stores them. For -7 that word
// is 0xC001: the top bit is the sign, 0x4001 less the bias is 2, and the significand
// 0xE000000000000000 stands for 1.75, giving -1.75 * 4.
SoftReal80 Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return SoftReal80::FromBits((sign_exponent & 0x8000) != 0,
                              static_cast<std::uint16_t>(sign_exponent & 0x7FFF), significand);
}

// Operand pairs, each drawn from the generator's own stream.
struct OperandSource {
  // Also becomes the name of the test instance once all but its letters are dropped, so two
  // sources must differ in their letters.
  const char* name;
  std::function<std::pair<SoftReal80, SoftReal80>(std::mt19937_64&)> draw;
};

// Draws the exponent evenly from exponent_spread below the bias to exponent_spread above it. The
// spread must stay below the bias, or the biased exponent could reach 0, which is no longer a
// normal number.
SoftReal80 RandomNormal(std::mt19937_64& g, int exponent_spread) {
  const auto e = static_cast<std::uint16_t>(kBias - exponent_spread +
                                            static_cast<int>(g() % (2 * exponent_spread + 1)));
  return SoftReal80::FromBits((g() & 1) != 0, e, g() | (std::uint64_t{1} << 63));
}

SoftReal80 RandomAnyExponent(std::mt19937_64& g) {
  // Zeros and infinities would hardly turn up among random bits, so each gets one draw in 64. The
  // remaining draws stop at exponent 0x7FFE, which means this function never returns a NaN.
  const std::uint64_t pick = g() % 64;
  if (pick == 0) return SoftReal80::FromBits((g() & 1) != 0, 0, 0);
  if (pick == 1) return SoftReal80::FromBits((g() & 1) != 0, 0x7FFF, std::uint64_t{1} << 63);
  const auto e = static_cast<std::uint16_t>(g() % 0x7FFF);
  std::uint64_t m = g();
  if (e == 0) {
    m >>= g() % 64;  // subnormals of every size
  } else {
    // The format stores its leading 1 explicitly. A nonzero exponent without that bit is an
    // encoding the x87 unit rejects as invalid, so it must be set here.
    m |= std::uint64_t{1} << 63;
  }
  return SoftReal80::FromBits((g() & 1) != 0, e, m);
}

const OperandSource kSources[] = {
    {"normal range",
     [](std::mt19937_64& g) {
       // With exponents up to 160 apart, some sums have one operand far below the last place of
       // the other, and some have the two overlapping.
       return std::pair{RandomNormal(g, 80), RandomNormal(g, 80)};
     }},
    {"near-equal, cancelling",
     [](std::mt19937_64& g) {
       const SoftReal80 a = RandomNormal(g, 20);
       // Moves the significand by -4 to +4 units of the last place, so that the difference keeps
       // only a few low bits. At the ends of the range the step can carry out of the top bit;
       // setting that bit again below keeps the number normal, though then no longer close to a.
       const std::uint64_t m = a.Significand() + (g() % 9) - 4;
       return std::pair{
           a, SoftReal80::FromBits((g() & 1) != 0, static_cast<std::uint16_t>(a.BiasedExponent()),
                                   m | (std::uint64_t{1} << 63))};
     }},
    {"exact ties",
     [](std::mt19937_64& g) {
       // A 64-bit odd significand against a half or one and a half of its last place: sums,
       // differences and products (by 1.5) fall exactly halfway between two 80-bit numbers.
       const SoftReal80 a =
           SoftReal80::FromBits((g() & 1) != 0, kBias + 63, g() | (std::uint64_t{1} << 63) | 1);
       // The exponent above makes the last place of a worth exactly 1. For a = 2^63 + 1, adding
       // 0.5 must round up to 2^63 + 2 and subtracting it must round down to 2^63, both to even,
       // so a rule that sends ties one way fails.
       const SoftReal80 half = (g() & 1) != 0 ? SoftReal80(0.5) : SoftReal80(1.5);
       return std::pair{a, (g() & 1) != 0 ? half : -half};
     }},
    {"every exponent, subnormals, zeros, infinities",
     [](std::mt19937_64& g) {
       return std::pair{RandomAnyExponent(g), RandomAnyExponent(g)};
     }},
};

constexpr int kPairsPerSource = 250000;  // a million operations of each kind

class SoftArithmetic : public ::testing::TestWithParam<OperandSource> {};

TEST_P(SoftArithmetic, MatchesTheX87UnitBitForBit) {
  BRELIX_NEEDS_X87_LONG_DOUBLE();
  std::mt19937_64 g(20261224);
  int wrong[5] = {};
  for (int i = 0; i < kPairsPerSource; ++i) {
    const auto [a, b] = GetParam().draw(g);
    const long double x = ToNative(a), y = ToNative(b);
    // The order here must match the one in expected and the letters of the message string. The
    // root takes the absolute value, so that negative operands test it too instead of giving a
    // NaN.
    const SoftReal80 results[5] = {a + b, a - b, a * b, a / b, real80::Sqrt(real80::Fabs(a))};
    const long double expected[5] = {x + y, x - y, x * y, x / y, std::sqrt(std::fabs(x))};
    for (int op = 0; op < 5; ++op) {
      if (SameBits(results[op], FromNative(expected[op]))) continue;
      // Each mismatch is counted, but only the first three of each operation are printed, so that
      // a broken operation does not flood the log.
      if (wrong[op]++ < 3) {
        ADD_FAILURE() << "+-*/s"[op] << " of " << a << " and " << b << ": " << results[op]
                      << ", the x87 unit gives " << FromNative(expected[op]);
      }
    }
  }
  for (int op = 0; op < 5; ++op) EXPECT_EQ(wrong[op], 0) << "+-*/s"[op];
}

INSTANTIATE_TEST_SUITE_P(Operands, SoftArithmetic, ::testing::ValuesIn(kSources),
                         [](const auto& param_info) {
                           std::string name;
                           for (const char* c = param_info.param.name; *c != '\0'; ++c) {
                             // Test names may not hold spaces or punctuation. The cast is needed
                             // because isalpha is undefined for negative char values.
                             if (std::isalpha(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST(SoftConversions, MatchTheX87UnitBitForBit) {
  BRELIX_NEEDS_X87_LONG_DOUBLE();
  std::mt19937_64 g(7);
  for (int i = 0; i < 300000; ++i) {
    // Half the inputs keep to exponents within 1100 of the bias. A double ends at 2^1023 above and
    // 2^-1074 below, so these cross both edges often, where inputs from the whole range would
    // mostly overflow or vanish.
    const SoftReal80 a = (i % 2 == 0) ? RandomAnyExponent(g) : RandomNormal(g, 1100);
    const long double x = ToNative(a);
    // To double and float, through their subnormals and past their largest.
    const double d = static_cast<double>(x);
    const double soft_d = static_cast<double>(a);
    // Comparing bytes tells -0 from +0, which == would not.
    ASSERT_TRUE(std::memcmp(&d, &soft_d, sizeof d) == 0 || (std::isnan(d) && std::isnan(soft_d)))
        << a << " to double: " << soft_d << ", the x87 unit gives " << d;
    const float f = static_cast<float>(x);
    const float soft_f = static_cast<float>(a);
    ASSERT_TRUE(std::memcmp(&f, &soft_f, sizeof f) == 0 || (std::isnan(f) && std::isnan(soft_f)))
        << a << " to float";
    // From double and float: exact.
    const auto bits = g();
    double from;
    // Random bits read as a double give subnormals, infinities and NaNs as well as normal values;
    // the low half serves as the float below.
    std::memcpy(&from, &bits, sizeof from);
    ASSERT_TRUE(SameBits(SoftReal80(from), FromNative(from))) << from;
    const auto bits32 = static_cast<std::uint32_t>(bits);
    float from32;
    std::memcpy(&from32, &bits32, sizeof from32);
    ASSERT_TRUE(SameBits(SoftReal80(from32), FromNative(from32))) << from32;
    // Integers both ways, cut toward zero.
    const auto n = static_cast<std::int64_t>(bits);
    ASSERT_TRUE(SameBits(SoftReal80(n), FromNative(static_cast<long double>(n)))) << n;
    // The bound lies just under 2^63, about 9.223e18, beyond which the native cast is undefined.
    if (std::fabs(x) < 9.2e18L) {
      ASSERT_EQ(static_cast<std::int64_t>(a), static_cast<std::int64_t>(x)) << a;
    }
  }
}

TEST(SoftComparisons, MatchTheX87Unit) {
  BRELIX_NEEDS_X87_LONG_DOUBLE();
  std::mt19937_64 g(11);
  const SoftReal80 nan = SoftReal80(0.0) / SoftReal80(0.0);
  for (int i = 0; i < 300000; ++i) {
    SoftReal80 a = RandomAnyExponent(g);
    // Two random operands are almost never equal, so every fourth pair is made equal on purpose.
    // The steps after it build on this one: at i = 20, b becomes -a, which must still compare
    // equal when a is zero.
    SoftReal80 b = i % 4 == 0 ? a : RandomAnyExponent(g);
    // A NaN is unequal to everything, itself included: != must be true and the other five
    // comparisons false.
    if (i % 97 == 0) b = nan;
    if (i % 5 == 0) b = -b;
    const long double x = ToNative(a), y = ToNative(b);
    ASSERT_EQ(a == b, x == y) << a << " == " << b;
    ASSERT_EQ(a != b, x != y) << a << " != " << b;
    ASSERT_EQ(a < b, x < y) << a << " < " << b;
    ASSERT_EQ(a <= b, x <= y) << a << " <= " << b;
    ASSERT_EQ(a > b, x > y) << a << " > " << b;
    ASSERT_EQ(a >= b, x >= y) << a << " >= " << b;
  }
}

// Known bits, on every platform.
struct KnownCase {
  const char* what;
  // Computed while the table is being built, so the loop over the cases only compares.
  SoftReal80 result;
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

TEST(SoftArithmeticTable, GivesTheKnownBits) {
  const SoftReal80 one = 1;
  const SoftReal80 ulp = SoftReal80::FromBits(false, kBias - 63, std::uint64_t{1} << 63);  // 2^-63
  const SoftReal80 largest = Bits(0x7FFE, ~std::uint64_t{0});
  const SoftReal80 smallest_normal = Bits(0x0001, std::uint64_t{1} << 63);
  const SoftReal80 smallest = Bits(0x0000, 1);
  // The expected word and significand read as in Bits. One third is 1.0101... in binary times
  // 2^-2, hence 0x3FFD; its 64 bits end in ...1010 with 1010... cut off, more than half a unit, so
  // the last digit rounds up from A to B.
  const KnownCase cases[] = {
      {"1 + half an ulp: a tie, to even", one + ulp / 2, 0x3FFF, 0x8000000000000000},
      {"1 + 1.5 ulp: a tie, to even", one + ulp * 1.5, 0x3FFF, 0x8000000000000002},
      {"1 - half an ulp: exact below 1", one - ulp / 2, 0x3FFE, 0xFFFFFFFFFFFFFFFF},
      {"1 - a quarter ulp: a tie, to even", one - ulp / 4, 0x3FFF, 0x8000000000000000},
      {"1 / 3", one / 3, 0x3FFD, 0xAAAAAAAAAAAAAAAB},
      {"2 / 3", SoftReal80(2) / 3, 0x3FFE, 0xAAAAAAAAAAAAAAAB},
      {"sqrt 2", real80::Sqrt(SoftReal80(2)), 0x3FFF, 0xB504F333F9DE6484},
      {"sqrt 3", real80::Sqrt(SoftReal80(3)), 0x3FFF, 0xDDB3D742C265539E},
      {"-0 + -0", SoftReal80(-0.0) + SoftReal80(-0.0), 0x8000, 0},
      {"+0 + -0", SoftReal80(0.0) + SoftReal80(-0.0), 0x0000, 0},
      {"x - x", SoftReal80(-5.25) - SoftReal80(-5.25), 0x0000, 0},
      {"sqrt -0", real80::Sqrt(SoftReal80(-0.0)), 0x8000, 0},
      {"largest * 2 overflows", largest * 2, 0x7FFF, 0x8000000000000000},
      {"-largest - largest", -largest - largest, 0xFFFF, 0x8000000000000000},
      {"smallest normal / 2", smallest_normal / 2, 0x0000, 0x4000000000000000},
      {"smallest / 2: a tie, to even zero", smallest / 2, 0x0000, 0},
      {"3 smallest / 2: a tie, to even", smallest * 3 / 2, 0x0000, 2},
      {"subnormal + subnormal into the normals",
       Bits(0, 0x4000000000000000) + Bits(0, 0x4000000000000000), 0x0001, 0x8000000000000000},
      {"1 / -0", one / SoftReal80(-0.0), 0xFFFF, 0x8000000000000000},
      {"from 2^63 + 1", SoftReal80((std::uint64_t{1} << 63) + 1), 0x403E, 0x8000000000000001},
      {"from -7", SoftReal80(-7), 0xC001, 0xE000000000000000},
      {"from 0.1 (the double)", SoftReal80(0.1), 0x3FFB, 0xCCCCCCCCCCCCD000},
      {"NearbyInt 2.5: to even", real80::NearbyInt(SoftReal80(2.5)), 0x4000, 0x8000000000000000},
      {"NearbyInt -3.5: to even", real80::NearbyInt(SoftReal80(-3.5)), 0xC001, 0x8000000000000000},
      {"NearbyInt -0.4", real80::NearbyInt(SoftReal80(-0.4)), 0x8000, 0},
      {"Trunc -2.75", real80::Trunc(SoftReal80(-2.75)), 0xC000, 0x8000000000000000},
      {"Trunc 0.999", real80::Trunc(SoftReal80(0.999)), 0x0000, 0},
      {"Fabs -3", real80::Fabs(SoftReal80(-3)), 0x4000, 0xC000000000000000},
  };
  for (const KnownCase& c : cases) {
    EXPECT_TRUE(SameBits(c.result, Bits(c.sign_exponent, c.significand)))
        << c.what << ": " << c.result;
  }
  // NaNs are checked apart from the table because their bits are not fixed: infinity times zero,
  // the root of a negative number, and infinity less infinity.
  EXPECT_TRUE((one / 0.0 * 0.0).IsNaN());
  EXPECT_TRUE(real80::Sqrt(SoftReal80(-1)).IsNaN());
  EXPECT_TRUE((largest * 2 - largest * 2).IsNaN());
}

TEST(SoftArithmeticTable, NarrowingConversionsRoundOnce) {
  // The sum is itself rounded to a double: it lies halfway between 1 + 2^-52 and 1 + 2^-51 and
  // goes to the even one, 1 + 2^-51. Its case checks that a double survives the trip through the
  // wide type.
  const double one_and_a_half_ulp = 1 + 0x1.8p-52;
  struct Case {
    SoftReal80 x;
    double expected;
  };
  const SoftReal80 one = 1;
  const SoftReal80 double_ulp = std::ldexp(1.0, -52);
  // The second case lies 2^-62 above a tie. If that small part were lost before the rounding, the
  // value would look like a tie and fall to 1 instead of going up.
  const Case cases[] = {
      {one + double_ulp / 2, 1.0},  // a tie, to even
      {one + double_ulp / 2 + double_ulp / 1024, 1 + 0x1p-52},
      {one + double_ulp * 1.5, 1 + 0x1p-51},  // a tie, to even
      {SoftReal80(one_and_a_half_ulp), one_and_a_half_ulp},
      {SoftReal80(std::ldexp(1.0, -1074)) / 2, 0.0},  // half the smallest subnormal: to zero
      {SoftReal80(std::ldexp(1.0, -1074)) * 0.75, std::ldexp(1.0, -1074)},
      {SoftReal80(1e308) * 10, HUGE_VAL},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<double>(c.x), c.expected) << c.x;
  // Conversion to an integer drops the fraction: -4319.9 gives -4319, where rounding would give
  // -4320.
  EXPECT_EQ(static_cast<std::int16_t>(SoftReal80(-4319.9)), -4319);
  EXPECT_EQ(static_cast<std::int64_t>(SoftReal80(9.0e18)), 9000000000000000000);
}

TEST(SoftArithmeticTable, RaisesTheX87UnitsExceptions) {
  struct Case {
    const char* what;
    // Held as a callable so that it runs between clearing the flags and reading them, not while
    // the table is built.
    std::function<SoftReal80()> operation;
    int exception;
  };
  const Case cases[] = {
      {"overflow",
       [] {
         // Sixteen factors make 1e4800, which still fits below the largest value of about
         // 1.19e4932; the seventeenth makes 1e5100 and overflows.
         return SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) *
                SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) *
                SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) *
                SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) * SoftReal80(1e300) *
                SoftReal80(1e300);
       },
       FE_OVERFLOW},
      {"division by zero", [] { return SoftReal80(1) / SoftReal80(0); }, FE_DIVBYZERO},
      {"zero by zero", [] { return SoftReal80(0) / SoftReal80(0); }, FE_INVALID},
      {"root of -1", [] { return real80::Sqrt(SoftReal80(-1)); }, FE_INVALID},
      {"log of 0", [] { return real80::Ln(SoftReal80(0)); }, FE_DIVBYZERO},
  };
  for (const Case& c : cases) {
    // Exception flags stay set until cleared, so a flag left by the previous case would otherwise
    // count for this one.
    std::feclearexcept(FE_ALL_EXCEPT);
    // The volatile store keeps the result in use, so the operation is not dropped as dead code.
    volatile SoftReal80 r = c.operation();
    (void)r;
    EXPECT_NE(std::fetestexcept(c.exception), 0) << c.what;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  // The counterpart: 1e600 plus an inexact quotient is ordinary work and must raise none of the
  // three. The inexact flag is not asked about.
  volatile SoftReal80 r = SoftReal80(1e300) * SoftReal80(1e300) + SoftReal80(3) / SoftReal80(7);
  (void)r;
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
}

}  // namespace
}  // namespace brelix
