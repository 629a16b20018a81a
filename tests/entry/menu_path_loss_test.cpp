// The path-loss model: the decimal rule of the texts, the ranges in which each result is valid,
// and a distance of zero.
#include <gtest/gtest.h>

#include <cmath>

#include "model/calc/earth.h"
#include "model/entry/menu_calc.h"
#include "tests/entry/menu_setup.h"

namespace brelix {
namespace {

constexpr const char* kNotAvailable = "  N/A ";

// A Menu whose central angle gives exactly `distance_km` in the km slot.
menu::Menu MenuAtDistance(double distance_km) {
  menu::Menu menu;
  menu.CentralAngle = distance_km / calc::kEarthRadius_km;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.FieldValue[menu::kDistanceKmSlot], distance_km);
  return menu;
}

TEST(PathLossTest, DefaultInputs) {
  const menu::Menu menu = test::LoadedDefaultMenu();
  EXPECT_NEAR(menu.FieldValue[20], 134.485, 0.001);
  EXPECT_NEAR(menu.FieldValue[21], 218.907, 0.001);
  EXPECT_NEAR(menu.FieldValue[22], -148.907, 0.001);
  EXPECT_EQ(menu.RowText[15].str(), "292.88");  // the unit label is drawn beside it
  EXPECT_EQ(menu.RowText[20].str(), " 134.5 dB   ");
  EXPECT_EQ(menu.RowText[21].str(), " 218.9 dB   ");
  EXPECT_EQ(menu.RowText[22].str(), "-148.9 dBm  ");
}

struct TextCase {
  int row;
  double value;
  const char* text;
};

// Four significant digits for the distance (five shown from 10 up), three for the rest, never
// more decimals than that, and a nudge that moves values just under a power of ten up a decade.
TEST(PathLossTest, DecimalRule) {
  const TextCase cases[] = {
      {15, 0.5, "0.5000"},
      {15, 5.5, "5.5000"},
      {15, 12345.6, " 12346"},
      {15, 20020, " 20020"},
      {15, 0.001, "0.0010"},
      {15, 99.9996, "100.00"},
      {15, 99.9994, "99.999"},
      {18, 6, " 6.000 dBi  "},
      {18, 9.99996, " 10.00 dBi  "},
      {18, 9.99994, "10.000 dBi  "},
      {19, 59.99, " 59.99 dBi  "},
      {17, 1234.56, "  1235 MHz  "},
      {17, 100000, "100000 MHz  "},
      {17, 30, " 30.00 MHz  "},
      {17, 432, " 432.0 MHz  "},
      {17, 99.9999, " 100.0 MHz  "},
      // Exactly on a decade after the nudge: the stored ln 10, a hair short, puts it above.
      {18, 10 / 1.000005001, " 10.00 dBi  "},
      // An exact tie goes to the even digit.
      {17, 432.25, " 432.2 MHz  "},
      {17, 432.75, " 432.8 MHz  "},
      {19, 20.125, " 20.12 dBi  "},
  };
  for (const TextCase& c : cases) {
    menu::Menu menu;
    if (c.row == 15) {
      menu.CentralAngle = c.value / calc::kEarthRadius_km;
    } else {
      menu.CentralAngle = 0.05_r80;
      menu.FieldValue[c.row] = c.value;
    }
    entry::PathLoss(menu);
    EXPECT_EQ(menu.RowText[c.row].str(), c.text) << c.value;
  }
}

TEST(PathLossTest, DistanceInTheDisplayUnit) {
  const char* const expected[] = {"292.88", "181.99", "158.14"};
  for (std::int16_t unit = 0; unit < 3; ++unit) {
    menu::Menu menu = test::LoadedDefaultMenu();
    menu.DistanceUnit = unit;
    entry::PathLoss(menu);
    EXPECT_EQ(menu.RowText[15].str(), expected[unit]);
    EXPECT_NEAR(menu.FieldValue[menu::kDistanceKmSlot], 292.877, 0.001);  // the model works in km
    EXPECT_EQ(menu.RowText[22].str(), "-148.9 dBm  ");
  }
}

TEST(PathLossTest, TroposcatterRange) {
  struct Case {
    double distance_km;
    bool scatter;
  };
  const Case cases[] = {
      {49, false},
      {std::nextafter(49.9999, 100.0), true},  // the lower bound is held at 80 bits
      {49.9999, false},                        // ... so its nearest 64-bit value lies below
      {50, true},
      {1200, true},
      {std::nextafter(1200.0, 2000.0), false},
      {1201, false},
  };
  for (const Case& c : cases) {
    const menu::Menu menu = MenuAtDistance(c.distance_km);
    EXPECT_TRUE(menu.ResultValid[20]) << c.distance_km;
    EXPECT_EQ(menu.ResultValid[21], c.scatter) << c.distance_km;
    EXPECT_EQ(menu.ResultValid[22], c.scatter) << c.distance_km;
    if (!c.scatter) {
      EXPECT_EQ(menu.RowText[21].str(), std::string(kNotAvailable) + " dB   ");
      EXPECT_EQ(menu.RowText[22].str(), std::string(kNotAvailable) + " dBm  ");
    }
  }
  EXPECT_EQ(MenuAtDistance(1200).RowText[21].str(), " 277.1 dB   ");
}

TEST(PathLossTest, InsideTheRayleighDistanceOnlyScatterIsShown) {
  menu::Menu menu;
  menu.FieldValue[17] = 30;
  menu.FieldValue[18] = 60;
  menu.FieldValue[19] = 60;
  menu.CentralAngle = 50 / calc::kEarthRadius_km;
  entry::PathLoss(menu);
  EXPECT_NEAR(menu.FieldValue[20], 95.96, 0.01);
  EXPECT_EQ(menu.RowText[20].str(), "  N/A  dB   ");
  EXPECT_EQ(menu.RowText[21].str(), " 183.7 dB   ");
  EXPECT_EQ(menu.RowText[22].str(), "  N/A  dBm  ");

  // One gain lower: the larger antenna decides.
  menu.FieldValue[19] = 6;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.RowText[20].str(), "  N/A  dB   ");
  menu.FieldValue[18] = 40;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.RowText[20].str(), " 95.96 dB   ");
}

TEST(PathLossTest, ResultsOutsideTheirRangeKeepTheirLastValues) {
  menu::Menu menu = test::LoadedDefaultMenu();
  const double tropo = menu.FieldValue[21];
  const double received = menu.FieldValue[22];
  menu.CentralAngle = 2000 / calc::kEarthRadius_km;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.FieldValue[21], tropo);
  EXPECT_EQ(menu.FieldValue[22], received);
  EXPECT_EQ(menu.RowText[15].str(), "2000.0");
}

TEST(PathLossTest, FrequencyOrGainAloneLeavesTheDistance) {
  menu::Menu menu = test::LoadedDefaultMenu();
  const menu::Menu before = menu;
  menu.FieldValue[17] = 1296;
  menu.FieldValue[19] = 10;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.RowText[15].str(), before.RowText[15].str());
  EXPECT_EQ(menu.FieldValue[menu::kDistanceKmSlot], before.FieldValue[menu::kDistanceKmSlot]);
  for (int row = 20; row <= 22; ++row) EXPECT_NE(menu.FieldValue[row], before.FieldValue[row]);
  EXPECT_EQ(menu.RowText[17].str(), "  1296 MHz  ");
  EXPECT_EQ(menu.RowText[19].str(), " 10.00 dBi  ");
}

// With no distance (the stations have coincided since start-up) no logarithm is taken: the
// distance shows as zero with the most decimals, the three results show "  N/A " and keep
// what they held. A value of exactly zero gets the most decimals.
TEST(PathLossTest, ZeroDistanceAndZeroValue) {
  menu::Menu menu;
  menu.FieldValue[20] = 1;
  menu.FieldValue[21] = 2;
  menu.FieldValue[22] = 3;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.RowText[15].str(), "0.0000");
  EXPECT_EQ(menu.FieldValue[menu::kDistanceKmSlot], 0);
  EXPECT_EQ(menu.RowText[17].str(), " 432.0 MHz  ");
  EXPECT_EQ(menu.RowText[20].str(), "  N/A  dB   ");
  EXPECT_EQ(menu.RowText[21].str(), "  N/A  dB   ");
  EXPECT_EQ(menu.RowText[22].str(), "  N/A  dBm  ");
  EXPECT_EQ(menu.FieldValue[20], 1);
  EXPECT_EQ(menu.FieldValue[21], 2);
  EXPECT_EQ(menu.FieldValue[22], 3);

  menu.CentralAngle = 0.05_r80;
  menu.FieldValue[18] = 0;
  menu.FieldValue[19] = -0.0;
  entry::PathLoss(menu);
  EXPECT_EQ(menu.RowText[18].str(), " 0.000 dBi  ");
  EXPECT_EQ(menu.RowText[19].str(), "-0.000 dBi  ");
}

}  // namespace
}  // namespace brelix
