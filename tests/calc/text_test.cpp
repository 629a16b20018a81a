// The angle and number texts as plain values: the letter each kind of angle takes, the rounding
// of seconds, the decimals kept for significant digits and a number too large for its text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/real80/real80.h"
#include "model/calc/angle_text.h"
#include "model/calc/number_text.h"

namespace brelix::calc {
namespace {

TEST(AngleTextTest, LetterByKindAndRounding) {
  struct Case {
    Real80 degrees;
    AngleKind kind;
    const char* text;
  };
  const Case cases[] = {
      {-33.872222_r80, AngleKind::kLatitude, " 33:52:20 S "},
      {33.872222_r80, AngleKind::kLatitude, " 33:52:20 N "},
      {-151.208333_r80, AngleKind::kLongitude, "151:12:30 E "},
      {151.208333_r80, AngleKind::kLongitude, "151:12:30 W "},
      {-151.208333_r80, AngleKind::kPlain, "151:12:30   "},
      {-0.0_r80, AngleKind::kLatitude, "  0:00:00   "},
      {-1e-6_r80, AngleKind::kLongitude, "  0:00:00 E "},
      {0.5_r80 / 3600, AngleKind::kPlain, "  0:00:01   "},  // half a second goes up
      {359.99999_r80, AngleKind::kPlain, "360:00:00   "},
      {100000, AngleKind::kPlain, "100000:00:00   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleText(c.degrees, c.kind), c.text) << static_cast<double>(c.degrees);
  }
}

TEST(NumberTextTest, SignificantDigitsAndWidth) {
  struct Case {
    double value;
    int digits;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {292.877, 4, 2, "292.88"}, {0.5, 4, 4, "0.5000"},      {12345.6, 4, 0, " 12346"},
      {432, 3, 1, " 432.0"},     {9.99996, 3, 2, " 10.00"},  {9.99994, 3, 3, "10.000"},
      {0, 3, 3, " 0.000"},       {-148.907, 3, 1, "-148.9"}, {432.25, 3, 1, " 432.2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalsFor(c.value, c.digits), c.decimals) << c.value;
    EXPECT_EQ(NumberText(c.value, c.digits), c.text) << c.value;
  }
  EXPECT_EQ(FixedText(1e40, 3), kNotAvailableText);  // more than its text can hold
  EXPECT_EQ(FixedText(7, 0), "     7");
}

// The count of decimals tries only the decade boundaries next to a value; the rule tries them
// all. They agree at and around every boundary, for every count of digits.
TEST(NumberTextTest, DecimalsAsTheRuleTriesEveryBoundary) {
  auto by_the_rule = [](double x, int digits) {
    const Real80 powers[] = {1, 10, 100, 1000, 10000};
    const Real80 nudged = real80::Fabs(x * static_cast<Real80>(1.000005001));
    if (!(nudged > 0) || !real80::IsFinite(nudged)) return digits;
    for (int k = 1; k <= digits && k <= 4; ++k) {
      if (real80::Fabs(nudged - powers[k]) <= powers[k] * 1e-9_r80) {
        const Real80 n = real80::Trunc(real80::Ln(nudged) / 2.302585092994);
        return n <= 0 ? digits : (n >= digits ? 0 : digits - static_cast<int>(n));
      }
    }
    int n = 0;
    while (n < digits && n < 4 && nudged >= powers[n + 1]) ++n;
    return digits - n;
  };
  std::vector<double> values;
  for (double power = 1; power <= 1e5; power *= 10) {
    for (double t : {-3e-9, -1e-9, -9.9e-10, -1e-12, 0.0, 1e-12, 9.9e-10, 1e-9, 3e-9, 1e-3}) {
      values.push_back(power * (1 + t) / 1.000005001);
      values.push_back(-power * (1 + t));
    }
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-3, 6);
  for (int i = 0; i < 20000; ++i) values.push_back(std::pow(10.0, exponent(random)));
  for (const double x : values) {
    for (int digits = 0; digits <= 6; ++digits) {
      ASSERT_EQ(DecimalsFor(x, digits), by_the_rule(x, digits)) << x << " " << digits;
    }
  }
}

// The fixed texts are made with integer arithmetic where they can be; to_chars is the reference
// for every one, ties and signs included.
std::string ToCharsFixed(double x, int decimals) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  std::string text(buffer, error == std::errc() ? end : buffer);
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text.size() > 38 ? std::string(kNotAvailableText) : text;
}

TEST(NumberTextTest, FixedTextIsToCharsTextEverywhere) {
  const double edges[] = {0.0,
                          -0.0,
                          0.125,
                          0.375,
                          2.5,
                          3.5,
                          -0.5,
                          -0.04,
                          1e-30,
                          5e-324,
                          0.0005,
                          0.00015,
                          1e12,
                          1099511627775.5,
                          1099511627776.0,
                          4503599627370497.0,
                          9.5e-7,
                          123456.7890125,
                          -999999.9999995};
  for (const double x : edges) {
    for (int decimals = 0; decimals <= 8; ++decimals) {
      EXPECT_EQ(FixedText(x, decimals).view(), ToCharsFixed(x, decimals)) << x << " " << decimals;
    }
  }
  // Every exponent the Menu's numbers have and then some, from a fixed seed; the halves of the
  // last place at each decimal count test the ties.
  std::mt19937_64 random(20261226);
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(random() % 8);
    const double magnitude = std::ldexp(1.0, static_cast<int>(random() % 70) - 30);
    double x = magnitude * (1 + static_cast<double>(random() >> 11) * 0x1p-53);
    if (i % 4 == 0)
      x = std::ldexp(static_cast<double>(2 * (random() % 1000000) + 1), -decimals - 1);
    if (random() & 1) x = -x;
    ASSERT_EQ(FixedText(x, decimals).view(), ToCharsFixed(x, decimals)) << x << " " << decimals;
  }
}

}  // namespace
}  // namespace brelix::calc
