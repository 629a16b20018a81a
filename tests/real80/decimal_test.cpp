// Decimal text read into the software 80-bit type: against strtold (x87 long double) over
// fixed-seed random numbers of every form and size, and a table of known bits on every platform,
// the compile-time constants among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "base/real80/decimal_to_soft_real80.h"
#include "base/real80/real80.h"
#include "base/real80/soft_real80_stream.h"
#include "tests/real80/native_long_double.h"

namespace brelix {
namespace {

using test::FromNative;
using test::SameBits;

std::string RandomDecimal(std::mt19937_64& g) {
  std::string text;
  const int digits = 1 + static_cast<int>(g() % 40);
  const int point = static_cast<int>(g() % (digits + 1));
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + g() % 10);
  }
  int exponent = 0;
  switch (g() % 4) {
    case 0:
      return text;  // no exponent
    case 1:
      exponent = static_cast<int>(g() % 80) - 40;
      break;
    case 2:
      exponent = static_cast<int>(g() % 9900) - 4950;
      break;
    default:  // near the ends of the range, subnormals among them
      exponent =
          g() % 2 == 0 ? 4920 + static_cast<int>(g() % 20) : -4975 + static_cast<int>(g() % 50);
  }
  text += g() % 2 == 0 ? 'e' : 'E';
  text += std::to_string(exponent);
  return text;
}

TEST(DecimalToSoftReal80, MatchesStrtoldBitForBit) {
  BRELIX_NEEDS_X87_LONG_DOUBLE();
  std::mt19937_64 g(4932);
  for (int i = 0; i < 10000; ++i) {
    const std::string text = RandomDecimal(g);
    const SoftReal80 ours = DecimalToSoftReal80(text);
    const SoftReal80 library = FromNative(std::strtold(text.c_str(), nullptr));
    ASSERT_TRUE(SameBits(ours, library)) << text << ": " << ours << ", strtold " << library;
  }
}

TEST(DecimalToSoftReal80, GivesTheKnownBits) {
  struct Case {
    const char* text;
    std::uint16_t sign_exponent;
    std::uint64_t significand;
  };
  const Case cases[] = {
      {"0.1", 0x3FFB, 0xCCCCCCCCCCCCCCCD},
      {"-2.5", 0xC000, 0xA000000000000000},
      {"0.017453292519943295", 0x3FF9, 0x8EFA351294E9C6E8},
      {"6372.5737412", 0x400B, 0xC7249705A052F13F},
      {"1e4933", 0x7FFF, 0x8000000000000000},                       // past the largest: infinity
      {"3.6451995318824746025e-4951", 0x0000, 0x0000000000000001},  // the smallest subnormal
      {"1.8225e-4951", 0x0000, 0},                                  // below half of it
      {"1.823e-4951", 0x0000, 0x0000000000000001},                  // above half of it
      {"000123.4500e-2", 0x3FFF, 0x9E04189374BC6A7F},
      {"18446744073709551617", 0x403F, 0x8000000000000000},  // 2^64 + 1: a tie, to even
      {"18446744073709551619", 0x403F, 0x8000000000000002},  // 2^64 + 3: a tie, to even
      {"0", 0x0000, 0},
      {"-0.000", 0x8000, 0},
  };
  for (const Case& c : cases) {
    const SoftReal80 x = DecimalToSoftReal80(c.text);
    EXPECT_TRUE(SameBits(x, SoftReal80::FromBits((c.sign_exponent & 0x8000) != 0,
                                                 c.sign_exponent & 0x7FFF, c.significand)))
        << c.text << ": " << x;
  }
}

// A Real80 as the software type: the same bits.
SoftReal80 AsSoft(Real80 x) {
#if BRELIX_REAL80_IS_LONG_DOUBLE
  return FromNative(x);
#else
  return x;
#endif
}

// The constants of the calculations (_r80 literals) are the long double literals where Real80 is
// long double, and are read from the literals' text at compile time where it is ours: the same
// bits either way.
TEST(DecimalToSoftReal80, ConstantsHaveTheSameBitsEverywhere) {
  constexpr SoftReal80 kDegToRad = DecimalToSoftReal80("0.017453292519943295");
  static_assert(kDegToRad.Significand() == 0x8EFA351294E9C6E8);
  EXPECT_TRUE(SameBits(AsSoft(0.017453292519943295_r80), kDegToRad));
  EXPECT_TRUE(SameBits(AsSoft(6372.5737412_r80), DecimalToSoftReal80("6372.5737412")));
  EXPECT_TRUE(SameBits(AsSoft(1e-9_r80), DecimalToSoftReal80("1e-9")));
  EXPECT_TRUE(SameBits(AsSoft(-0.5911818029_r80), DecimalToSoftReal80("-0.5911818029")));
  EXPECT_TRUE(SameBits(AsSoft(13.2_r80), DecimalToSoftReal80("13.2")));
}

}  // namespace
}  // namespace brelix
