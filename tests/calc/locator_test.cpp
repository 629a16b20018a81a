// The locator both ways as plain numbers: what a text names, what it refuses, and that a centre
// comes back as its own locator.
#include "model/calc/locator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "model/calc/angles.h"

namespace brelix::calc {
namespace {

TEST(LocatorTest, CentresOfTypedLocators) {
  struct Case {
    const char* typed;
    const char* full;  // the locator of the centre found
    Real80 latitude_deg, longitude_deg;
  };
  const Case cases[] = {
      {"QF56OD", "QF56OD", -33.8541666666666667_r80, -151.2083333333333333_r80},
      {"JO", "JO55AA", 55.0208333333333333_r80,
       -10.0416666666666667_r80},  // the field's grid centre
      {"JO6", "JO65AA", 55.0208333333333333_r80, -12.0416666666666667_r80},
      {"JO62", "JO62MM", 52.5208333333333333_r80, -13.0416666666666667_r80},
      {" J O 6 2 Q M ", "JO62QM", 52.5208333333333333_r80, -13.375_r80},  // blanks are left out
      {"AA00AA", "AA00AA", -89.9791666666666667_r80, 179.9583333333333333_r80},
      {"RR99XX", "RR99XX", 89.9791666666666667_r80, -179.9583333333333333_r80},
  };
  for (const Case& c : cases) {
    const auto found = CentreOfLocator(c.typed);
    ASSERT_TRUE(found) << c.typed;
    const MenuSensePosition centre = MenuSense(*found);
    EXPECT_NEAR(static_cast<double>(centre.latitude_deg), static_cast<double>(c.latitude_deg),
                1e-12)
        << c.typed;
    EXPECT_NEAR(static_cast<double>(centre.west_longitude_deg),
                static_cast<double>(c.longitude_deg), 1e-12)
        << c.typed;
    const auto back =
        LocatorOfPosition(centre.latitude_deg * DegToRad, centre.west_longitude_deg * DegToRad);
    EXPECT_EQ(std::string(back.begin(), back.end()), c.full) << c.typed;
  }
}

TEST(LocatorTest, LongLocatorsOfTheirOwnCentres) {
  // Each length's centre, from a fixed seed, written back at its own length: the same text, and
  // its first six are the Menu's for the centre in radians.
  std::mt19937 random(31);
  const auto pick = [&random](char first, int count) {
    return static_cast<char>(first + std::uniform_int_distribution<int>(0, count - 1)(random));
  };
  for (int i = 0; i < 3000; ++i) {
    std::string text = {pick('A', 18), pick('A', 18), pick('0', 10), pick('0', 10), pick('A', 24),
                        pick('A', 24), pick('0', 10), pick('0', 10), pick('A', 24), pick('A', 24)};
    for (const std::size_t length : {std::size_t{6}, std::size_t{8}, std::size_t{10}}) {
      const std::string locator = text.substr(0, length);
      const auto centre = CentreOfGridLocator(locator);
      ASSERT_TRUE(centre) << locator;
      EXPECT_EQ(LocatorOfLength(*centre, length), locator);
      const MenuSensePosition typed = MenuSense(*centre);
      const auto six =
          LocatorOfPosition(typed.latitude_deg * DegToRad, typed.west_longitude_deg * DegToRad);
      EXPECT_EQ(LocatorOfLength(*centre, 6), std::string(six.begin(), six.end()));
    }
  }
}

TEST(LocatorTest, GridCellsAtTheirEdgesAndEnds) {
  struct Case {
    Real80 latitude_deg, longitude_deg;  // N and W positive
    std::size_t length;
    const char* locator;
  };
  const Case cases[] = {
      {0, 180, 10, "AJ00AA00AA"},   // 180 W begins the grid
      {0, -180, 10, "RJ90XA90XA"},  // 180 E is in the last column
      {90, 0, 10, "JR09AX09AX"},    // a pole is in the last row
      {-90, 0, 8, "JA00AA00"},
      {52.5_r80, -13.375_r80, 8, "JO62QM50"},  // the subsquare's southern edge, midway
      {52.5_r80, -13.375_r80, 7, "JO62QM50"},  // 7 to 9 characters give 8
      {52.5_r80, -13.375_r80, 4, "JO62QM"},    // up to 6 give the Menu's six
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocatorOfLength(OfMenuSense({c.latitude_deg, c.longitude_deg}), c.length), c.locator)
        << c.latitude_deg << " " << c.longitude_deg;
  }
}

TEST(LocatorTest, GridLocatorsTakeOnlyTheGrid) {
  const auto ten = CentreOfGridLocator("JO62QM00AA");
  ASSERT_TRUE(ten);
  // The centre of the south-west extended subsquare: half a cell north and east of the corner.
  EXPECT_NEAR(static_cast<double>(ten->latitude_deg), 52.5 + 1 / 11520.0, 1e-13);
  EXPECT_NEAR(static_cast<double>(ten->longitude_deg), 40 / 3.0 + 1 / 5760.0, 1e-13);
  const auto six = CentreOfGridLocator("JO62QM");
  ASSERT_TRUE(six);
  EXPECT_EQ(six->latitude_deg, CentreOfLocator("JO62QM")->latitude_deg);
  for (const char* text : {"", "J", "JO6", "JO62Q", "JO62QM0", "JO62QM0A", "JO62QMAA", "JO62QM00Y",
                           "JO62QM00AY", "jo62qm", "J O62", "JS62", "JO62QY", "JO62QM00AAA"}) {
    EXPECT_FALSE(CentreOfGridLocator(text)) << text;
  }
}

TEST(LocatorTest, TextsThatAreNoLocator) {
  for (const char* typed : {"", "J", "      ", "JO62QMX", "SA", "AS", "JOA2", "JO62#M", "jo62"}) {
    EXPECT_FALSE(CentreOfLocator(typed)) << typed;
  }
}

}  // namespace
}  // namespace brelix::calc
