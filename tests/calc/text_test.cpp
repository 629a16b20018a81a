// The angle and number texts as plain values: the letter each kind of angle takes, the rounding
// of seconds, the decimals kept for significant digits and a number too large for its text.
#include <gtest/gtest.h>

#include <string>

#include "calc/angle_text.h"
#include "calc/number_text.h"

namespace brelix::calc {
namespace {

TEST(AngleTextTest, LetterByKindAndRounding) {
  struct Case {
    long double degrees;
    AngleKind kind;
    const char* text;
  };
  const Case cases[] = {
      {-33.872222L, AngleKind::kLatitude, " 33:52:20 S "},
      {33.872222L, AngleKind::kLatitude, " 33:52:20 N "},
      {-151.208333L, AngleKind::kLongitude, "151:12:30 E "},
      {151.208333L, AngleKind::kLongitude, "151:12:30 W "},
      {-151.208333L, AngleKind::kPlain, "151:12:30   "},
      {-0.0L, AngleKind::kLatitude, "  0:00:00   "},
      {-1e-6L, AngleKind::kLongitude, "  0:00:00 E "},
      {0.5L / 3600, AngleKind::kPlain, "  0:00:01   "},  // half a second goes up
      {359.99999L, AngleKind::kPlain, "360:00:00   "},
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

}  // namespace
}  // namespace brelix::calc
