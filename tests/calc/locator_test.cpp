// The locator both ways as plain numbers: what a text names, what it refuses, and that a centre
// comes back as its own locator.
#include "calc/locator.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/angles.h"

namespace brelix::calc {
namespace {

TEST(LocatorTest, CentresOfTypedLocators) {
  struct Case {
    const char* typed;
    const char* full;  // the locator of the centre found
    long double latitude_deg, longitude_deg;
  };
  const Case cases[] = {
      {"QF56OD", "QF56OD", -33.8541666666666667L, -151.2083333333333333L},
      {"JO", "JO55AA", 55.0208333333333333L, -10.0416666666666667L},  // the field's grid centre
      {"JO6", "JO65AA", 55.0208333333333333L, -12.0416666666666667L},
      {"JO62", "JO62MM", 52.5208333333333333L, -13.0416666666666667L},
      {" J O 6 2 Q M ", "JO62QM", 52.5208333333333333L, -13.375L},  // blanks are left out
      {"AA00AA", "AA00AA", -89.9791666666666667L, 179.9583333333333333L},
      {"RR99XX", "RR99XX", 89.9791666666666667L, -179.9583333333333333L},
  };
  for (const Case& c : cases) {
    const auto centre = CentreOfLocator(c.typed);
    ASSERT_TRUE(centre) << c.typed;
    EXPECT_NEAR(static_cast<double>(centre->latitude_deg), static_cast<double>(c.latitude_deg),
                1e-12)
        << c.typed;
    EXPECT_NEAR(static_cast<double>(centre->longitude_deg), static_cast<double>(c.longitude_deg),
                1e-12)
        << c.typed;
    const auto back =
        LocatorOfPosition(centre->latitude_deg * DegToRad, centre->longitude_deg * DegToRad);
    EXPECT_EQ(std::string(back.begin(), back.end()), c.full) << c.typed;
  }
}

TEST(LocatorTest, TextsThatAreNoLocator) {
  for (const char* typed : {"", "J", "      ", "JO62QMX", "SA", "AS", "JOA2", "JO62#M", "jo62"}) {
    EXPECT_FALSE(CentreOfLocator(typed)) << typed;
  }
}

}  // namespace
}  // namespace brelix::calc
