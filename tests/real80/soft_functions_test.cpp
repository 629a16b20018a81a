// The elementary functions of the software 80-bit type: a table of correctly rounded results
// (computed with mpmath at 30000 bits), their special values, and their agreement with the C
// library's 80-bit functions over the arguments the calculations use.
#include "base/real80/soft_functions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>

#include "base/real80/decimal_to_soft_real80.h"
#include "base/real80/soft_real80_stream.h"
#include "tests/real80/native_long_double.h"

namespace brelix {
namespace {

using test::FromNative;
using test::SameBits;
using test::ToNative;

// The software sine, cosine, arc tangent, logarithm and exponential are checked in three ways.
// Arguments written as decimal text are converted, sent through Apply and compared with stored
// bits; special arguments are compared with the exact value or NaN they must give; and random
// arguments go to both Apply and the C library, where results may differ by one unit of the last
// place and a minimum share must be identical. The first two need no native 80-bit type, while the
// third is skipped without one.
SoftReal80 Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return SoftReal80::FromBits((sign_exponent & 0x8000) != 0,
                              static_cast<std::uint16_t>(sign_exponent & 0x7FFF), significand);
}

SoftReal80 Apply(const char* function, SoftReal80 x) {
  // Held as a std::string so that == compares the text and not the pointers.
  const std::string f = function;
  if (f == "Sin") return real80::Sin(x);
  if (f == "Cos") return real80::Cos(x);
  if (f == "ArcTan") return real80::ArcTan(x);
  if (f == "Ln") return real80::Ln(x);
  // Any name not matched above ends here, so a table entry must spell its function exactly or it
  // is tested as the exponential.
  return real80::Exp(x);
}

struct RoundedCase {
  const char* function;
  // Text, because a double literal would lose the low bits that matter here. The sine of
  // 3.14159265358979323851, which is pi rounded up to 64 bits, is about -5.0e-20: purely the error
  // of that rounding, and so a strict test of how the argument is reduced.
  const char* argument;
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

// The logarithm's reference is ln 2 as the x87 unit holds it (64 bits) times log2(x), rounded.
const RoundedCase kRounded[] = {
    {"Sin", "3.14159265358979323851", 0xBFBE, 0xECE675D1FC8F8CBBULL},
    {"Sin", "6.28318530717958647703", 0x3FBF, 0xECE675D1FC8F8CBBULL},
    {"Sin", "1e-10", 0x3FDD, 0xDBE6FECEBDEDD5BFULL},
    {"Sin", "0.785398163397448309628", 0x3FFE, 0xB504F333F9DE6485ULL},
    {"Sin", "-1.57079632679489661926", 0xBFFF, 0x8000000000000000ULL},
    {"Sin", "1e22", 0xBFFE, 0xDA29D5BB5F9CB87DULL},
    {"Sin", "1e300", 0x3FFE, 0xB5412E861DDEF8ECULL},
    {"Sin", "1e4000", 0x3FFE, 0x90DE0837A745738AULL},
    {"Sin", "-4.71238898038468985769", 0x3FFF, 0x8000000000000000ULL},
    {"Sin", "355", 0xBFEF, 0xFCDE8183E8EF14EDULL},
    {"Cos", "1.57079632679489661926", 0xBFBD, 0xECE675D1FC8F8CBBULL},
    {"Cos", "4.71238898038468985769", 0x3FC0, 0xD8D66C2EBEB5D4C6ULL},
    {"Cos", "1e-10", 0x3FFF, 0x8000000000000000ULL},
    {"Cos", "0.5", 0x3FFE, 0xE0A94032DBEA7CEEULL},
    {"Cos", "-3.14159265358979323851", 0xBFFF, 0x8000000000000000ULL},
    {"Cos", "1e22", 0x3FFE, 0x85F167780E479C9AULL},
    {"Cos", "1e4000", 0x3FFE, 0xD31143593FF9DEC5ULL},
    {"ArcTan", "1e-20", 0x3FBC, 0xBCE5086492111AEBULL},
    {"ArcTan", "0.5", 0x3FFD, 0xED63382B0DDA7B45ULL},
    {"ArcTan", "1", 0x3FFE, 0xC90FDAA22168C235ULL},
    {"ArcTan", "-2", 0xBFFF, 0x8DB70C975DF22363ULL},
    {"ArcTan", "1e10", 0x3FFF, 0xC90FDAA1EA6F0281ULL},
    {"ArcTan", "1e4000", 0x3FFF, 0xC90FDAA22168C235ULL},
    {"ArcTan", "0.03125", 0x3FF9, 0xFFEAADDD4BB12542ULL},
    {"ArcTan", "0.96875", 0x3FFE, 0xC4FFAFFABF8FBD55ULL},
    {"Ln", "1e-6", 0xC002, 0xDD0C54CC7FFD0223ULL},
    {"Ln", "0.999999", 0xBFEB, 0x8637C16B96017C78ULL},
    {"Ln", "1.00000000000000000011", 0x3FBF, 0xFFFFFFFFFFFFFFFFULL},
    {"Ln", "2", 0x3FFE, 0xB17217F7D1CF79ACULL},
    {"Ln", "1e7", 0x4003, 0x80F1DC21F5539694ULL},
    {"Ln", "1e4000", 0x400C, 0x8FE95C8A78A8B80FULL},
    {"Ln", "1e-4000", 0xC00C, 0x8FE95C8A78A8B80FULL},
    {"Ln", "0.5", 0xBFFE, 0xB17217F7D1CF79ACULL},
    {"Exp", "-100", 0x3F6E, 0xD460F8A7157AE57AULL},
    {"Exp", "100", 0x408F, 0x9A4A54D8B8DFA566ULL},
    {"Exp", "1e-20", 0x3FFF, 0x8000000000000000ULL},
    {"Exp", "11356", 0x7FFE, 0x97AE01B5ED4A38FCULL},
    {"Exp", "-11000", 0x0201, 0xA3A8BC537A427C0FULL},
    {"Exp", "0.693147180559945309417", 0x4000, 0x8000000000000000ULL},
    {"Exp", "-0.5", 0x3FFE, 0x9B4597E37CB04FF4ULL},
};

TEST(SoftFunctions, AreCorrectlyRoundedOnTheTable) {
  for (const RoundedCase& c : kRounded) {
    const SoftReal80 result = Apply(c.function, DecimalToSoftReal80(c.argument));
    // No tolerance is given: a result one unit off in the last place fails.
    EXPECT_TRUE(SameBits(result, Bits(c.sign_exponent, c.significand)))
        << c.function << "(" << c.argument << ") = " << result;
  }
}

TEST(SoftFunctions, GiveTheSpecialValues) {
  const SoftReal80 inf = SoftReal80(HUGE_VAL);
  const SoftReal80 nan = SoftReal80(NAN);
  // Pi / 2 in 64 bits, given as bits because a double would carry only 53 of them.
  const SoftReal80 half_pi = Bits(0x3FFF, 0xC90FDAA22168C235);
  struct Case {
    const char* what;
    SoftReal80 result;
    SoftReal80 expected;
  };
  // The results are computed as this table is built. Exp 11357 must overflow since the logarithm
  // of the largest value is about 11356.52; the rounded table holds 11356, the last whole number
  // on the finite side.
  const Case cases[] = {
      {"Sin -0", real80::Sin(SoftReal80(-0.0)), SoftReal80(-0.0)},
      {"Cos 0", real80::Cos(SoftReal80(0)), 1},
      {"ArcTan -0", real80::ArcTan(SoftReal80(-0.0)), SoftReal80(-0.0)},
      {"ArcTan inf", real80::ArcTan(inf), half_pi},
      {"ArcTan -inf", real80::ArcTan(-inf), -half_pi},
      {"Ln 1", real80::Ln(SoftReal80(1)), 0},
      {"Ln 0", real80::Ln(SoftReal80(0)), -inf},
      {"Ln inf", real80::Ln(inf), inf},
      {"Exp 0", real80::Exp(SoftReal80(0)), 1},
      {"Exp -inf", real80::Exp(-inf), 0},
      {"Exp 1e5", real80::Exp(SoftReal80(100000)), inf},
      {"Exp -1e5", real80::Exp(SoftReal80(-100000)), 0},
      {"Exp 11357", real80::Exp(SoftReal80(11357)), inf},
      {"Sin nan", real80::Sin(nan), nan},
      {"Sin inf", real80::Sin(inf), nan},
      {"Cos -inf", real80::Cos(-inf), nan},
      {"Ln -1", real80::Ln(SoftReal80(-1)), nan},
      {"Exp nan", real80::Exp(nan), nan},
  };
  // Building the table has raised flags, by Ln 0 and Sin inf among others. They are dropped here,
  // and again after the loop, so that tests run later in this process start without them.
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const Case& c : cases) {
    // SameBits tells the zeros apart, so Sin and ArcTan of -0 must keep the sign, and it accepts
    // any NaN where one is expected.
    EXPECT_TRUE(SameBits(c.result, c.expected)) << c.what << " = " << c.result;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The C library's 80-bit functions (the x87 unit's arc tangent, its log2 times its ln 2, the
// library's own sine, cosine and exponential, each within an ulp) against ours, over the
// arguments the calculations use. Every result lies within one ulp; the share that agrees to the
// last bit is printed and held above a floor a little below what is reached.
struct AgreementCase {
  const char* function;
  const char* range;
  std::function<long double(std::mt19937_64&)> argument;
  // Must be the library's counterpart of the function named above; nothing checks that the two
  // belong together.
  long double (*native)(long double);
  // A fraction of all arguments: 0.97 asks for at least 97000 identical results out of 100000.
  double least_agreement;
};

// The factor adds 0 to 2047 units of 2^-63 to 1, which a 64-bit significand holds exactly. Those
// 11 bits are the difference between the 53 bits of a double and the 64 of the wide type.
long double WithLowBits(double x, std::mt19937_64& g) {
  // A double spread over all 64 bits of the significand.
  return static_cast<long double>(x) * (1 + static_cast<long double>(g() % 2048) * 0x1p-63L);
}

const AgreementCase kAgreement[] = {
    {"Sin", "angles within 2 pi",
     [](std::mt19937_64& g) {
       return WithLowBits(std::uniform_real_distribution<double>(-2 * M_PI, 2 * M_PI)(g), g);
     },
     sinl, 0.97},
    {"Cos", "angles within 2 pi",
     [](std::mt19937_64& g) {
       return WithLowBits(std::uniform_real_distribution<double>(-2 * M_PI, 2 * M_PI)(g), g);
     },
     cosl, 0.97},
    {"Sin", "latitudes, near 0",
     [](std::mt19937_64& g) {
       // The power of ten scales the value down by up to nine decades, evenly in the exponent, so
       // that tiny angles are as common as larger ones. A plain uniform draw would hardly ever
       // fall below 1e-6.
       return WithLowBits(std::uniform_real_distribution<double>(-1.6, 1.6)(g) *
                              std::pow(10.0, -std::uniform_real_distribution<double>(0, 9)(g)),
                          g);
     },
     sinl, 0.97},
    {"ArcTan", "any value",
     [](std::mt19937_64& g) {
       // The hyperbolic sine of up to 40 reaches about 1.2e17 with either sign, which spreads the
       // arguments over many magnitudes instead of crowding them at the top.
       return WithLowBits(std::sinh(std::uniform_real_distribution<double>(-40, 40)(g)), g);
     },
     atanl, 0.97},
    {"Ln", "1e-6 to 1e7",
     [](std::mt19937_64& g) {
       // The limits are the natural logarithms of 1e-6 and 1e7, so each decade between them gets
       // an equal share.
       return WithLowBits(std::exp(std::uniform_real_distribution<double>(-13.8155, 16.1181)(g)),
                          g);
     },
     logl, 0.96},
    {"Exp", "-100 to 100",
     [](std::mt19937_64& g) {
       return WithLowBits(std::uniform_real_distribution<double>(-100, 100)(g), g);
     },
     expl, 0.85},
};

class SoftFunctionAgreement : public ::testing::TestWithParam<AgreementCase> {};

// The distance of two finite values of one sign in units of the last place.
long UlpsApart(SoftReal80 a, SoftReal80 b) {
  // Maps a value to an integer that grows with its magnitude: the exponent above 48 bits of the
  // significand, without its leading 1. The next exponent thus follows directly on the largest
  // significand of the one before.
  const auto key = [](SoftReal80 x) {
    const long magnitude = static_cast<long>(x.BiasedExponent()) * (long{1} << 48) +
                           static_cast<long>((x.Significand() & ~(std::uint64_t{1} << 63)) >> 15);
    return x.Negative() ? -magnitude : magnitude;
  };
  // Compare at full width: the low 15 bits of each significand too.
  const long high = key(a) - key(b);
  // The 15 bits the key leaves out. For 1 and the number just below it, the keys differ by 1 and
  // these bits by 0 - 32767, so the distance is 32768 - 32767 = 1, even though the exponents
  // differ.
  const long low =
      static_cast<long>(a.Significand() & 0x7FFF) - static_cast<long>(b.Significand() & 0x7FFF);
  // The key of a negative value is negated, so its low bits must change sign as well. Only the
  // sign of a is looked at, which is why both values must have the same one.
  return std::labs(high * (1 << 15) + (a.Negative() ? -low : low));
}

TEST_P(SoftFunctionAgreement, AgreesWithTheCLibrary) {
  BRELIX_NEEDS_X87_LONG_DOUBLE();
  const AgreementCase& c = GetParam();
  constexpr int kArguments = 100000;
  std::mt19937_64 g(1813);
  int same = 0;
  for (int i = 0; i < kArguments; ++i) {
    const long double x = c.argument(g);
    // Both sides get the same 64-bit argument, so a difference comes from the functions and not
    // from a conversion.
    const SoftReal80 ours = Apply(c.function, FromNative(x));
    const SoftReal80 library = FromNative(c.native(x));
    if (SameBits(ours, library)) {
      ++same;
      continue;
    }
    // Stops the test at the first result more than one unit away, whatever share has agreed so
    // far.
    ASSERT_LE(UlpsApart(ours, library), 1)
        << c.function << "(" << FromNative(x) << "): " << ours << ", the C library " << library;
  }
  const double agreement = static_cast<double>(same) / kArguments;
  std::printf("%s over %s: %.2f%% agree to the last bit, the rest within one ulp\n", c.function,
              c.range, 100 * agreement);
  EXPECT_GE(agreement, c.least_agreement);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SoftFunctionAgreement, ::testing::ValuesIn(kAgreement),
                         [](const auto& param_info) {
                           // The index keeps names unique where a function appears with two
                           // ranges: the sine gives Sin0 and Sin2.
                           return std::string(param_info.param.function) +
                                  std::to_string(param_info.index);
                         });

}  // namespace
}  // namespace brelix
