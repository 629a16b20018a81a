// Angle texts, locator encoding at cell boundaries, and locator decoding with its completion.
#include <gtest/gtest.h>

#include <string>

#include "model/calc/angles.h"
#include "model/entry/menu_calc.h"
#include "tests/entry/menu_setup.h"

namespace brelix {
namespace {

using test::Dms;
using test::SetCoordinate;

struct AngleCase {
  int row;
  Real80 degrees;
  const char* text;
};

TEST(FormatRowTest, AngleTexts) {
  const AngleCase cases[] = {
      {9, -33.872222_r80, " 33:52:20 S "},
      {10, -151.208333_r80, "151:12:30 E "},
      {10, 151.208333_r80, "151:12:30 W "},
      {12, 45.5_r80, " 45:30:00 N "},
      {9, 0, "  0:00:00   "},
      {9, -0.0_r80, "  0:00:00   "},   // a negative zero is still zero: no letter
      {9, -1e-6_r80, "  0:00:00 S "},  // shown as zero, but not zero: keeps its letter
      {13, 1e-6_r80, "  0:00:00 W "},
      {9, 10.9999999_r80, " 11:00:00 N "},    // rounding carries into minutes and degrees
      {9, Dms(0, 0, 1) / 2, "  0:00:01 N "},  // half a second goes up ...
      {9, 2.5_r80 / 3600, "  0:00:03 N "},    // ... even where ties-to-even would not
      {9, 1.4999_r80 / 3600, "  0:00:01 N "},
      {12, Dms(89, 59, 59), " 89:59:59 N "},
      {13, -Dms(179, 59, 59), "179:59:59 E "},
  };
  for (const AngleCase& c : cases) {
    menu::Menu menu;
    SetCoordinate(menu, c.row, c.degrees);
    EXPECT_EQ(menu.RowText[c.row].str(), c.text) << "row " << c.row << " value " << c.degrees;
    EXPECT_EQ(menu.StationCoord[c.row], c.degrees * calc::DegToRad);
  }
}

TEST(FormatRowTest, AzimuthTextsHaveNoLetter) {
  const std::pair<Real80, const char*> cases[] = {
      {285.8347_r80, "285:50:05   "},
      {0, "  0:00:00   "},
      {359.99999_r80, "360:00:00   "},  // a hair under 360
      {90, " 90:00:00   "},
      {1000, "1000:00:00   "},  // wider only from 1000 on
  };
  for (const auto& [degrees, text] : cases) {
    menu::Menu menu;
    menu.CentralAngle = 0.01_r80;
    menu.MenuRow = 16;
    menu.WorkValue = degrees;
    entry::FormatRow(menu, entry::FormatTarget::Row(menu::kAzimuth));
    EXPECT_EQ(menu.RowText[16].str(), text) << degrees;
  }
}

TEST(FormatRowTest, TargetSelectsRowAndMenuRowSelectsLocator) {
  menu::Menu menu;
  // With the cursor on locator row 14, the row above is row 13 and station B's locator is redone.
  menu.MenuRow = 14;
  menu.WorkValue = -150;
  entry::FormatRow(menu, entry::FormatTarget::RowsAboveCursor(1));
  EXPECT_EQ(menu.RowText[13].str(), "150:00:00 E ");
  EXPECT_EQ(menu.StationCoord[13], -150 * calc::DegToRad);
  EXPECT_EQ(menu.RowText[14].size(), 12u);
  EXPECT_EQ(menu.RowText[11].size(), 12u);  // both locator rows get their length
  EXPECT_EQ(menu.RowText[11].str(), "            ");
  EXPECT_EQ(menu.RowText[14].str().substr(3, 6), "QF56AV");  // latitude B of the fresh Menu
  // A row of 14 and above, named itself, runs the path-loss model.
  menu.CentralAngle = 0.05_r80;
  menu.WorkValue = 12;
  entry::FormatRow(menu, entry::FormatTarget::Row(menu::kFrequency));
  EXPECT_EQ(menu.RowText[17].str(), " 432.0 MHz  ");
  EXPECT_EQ(menu.RowText[15].str(), "318.63");
  // A station row named itself with the cursor below the stations, as the placing of B from a
  // typed distance does: B's row and B's locator, station A untouched.
  menu::Menu placed = test::LoadedDefaultMenu();
  placed.MenuRow = menu::kDistance;
  placed.WorkValue = 10;
  entry::FormatRow(placed, entry::FormatTarget::Row(menu::kLatitudeB));
  EXPECT_EQ(placed.RowText[12].str(), " 10:00:00 N ");
  EXPECT_EQ(placed.RowText[14].str(), "   QK40CA   ");
  EXPECT_EQ(placed.RowText[11].str(), "   QF56OD   ");
}

TEST(FormatTargetTest, SelectsByTheCursorOrByItself) {
  struct Case {
    entry::FormatTarget target;
    std::int16_t menu_row;
    int row;
  };
  const Case cases[] = {
      {entry::FormatTarget::CursorRow(), 9, 9},
      {entry::FormatTarget::CursorRow(), 13, 13},
      {entry::FormatTarget::RowsAboveCursor(1), 11, 10},
      {entry::FormatTarget::RowsAboveCursor(2), 14, 12},
      {entry::FormatTarget::Row(menu::kAzimuth), 9, 16},
      {entry::FormatTarget::Row(menu::kLatitudeB), 16, 12},
      {entry::FormatTarget::Row(menu::kLongitudeB), 15, 13},
  };
  for (const Case& c : cases) EXPECT_EQ(c.target.RowFor(c.menu_row), c.row) << c.menu_row;
}

struct LocatorCase {
  Real80 latitude;   // degrees, N positive
  Real80 longitude;  // degrees, W positive
  const char* locator;
};

TEST(EncodeLocatorTest, CellsAndBoundaries) {
  const LocatorCase cases[] = {
      {-Dms(33, 52, 20), -Dms(151, 12, 30), "QF56OD"},
      {-Dms(33, 7, 0), -Dms(148, 11, 0), "QF46CV"},
      {0, 0, "JJ00AA"},
      // Points exactly on a boundary stay in the cell that begins there.
      {0, -150, "QJ50AA"},
      {1, -2, "JJ11AA"},
      {-1, 2, "II99AA"},
      {Dms(0, 2, 30), -Dms(0, 5, 0), "JJ00BB"},
      {-Dms(10, 0, 0), -Dms(20, 0, 0), "KI00AA"},
      // The corners of the grid.
      {Dms(89, 59, 59), -Dms(179, 59, 59), "RR99XX"},
      {-Dms(89, 59, 59), 180, "AA00AA"},
  };
  for (const LocatorCase& c : cases) {
    menu::Menu menu;
    SetCoordinate(menu, 9, c.latitude);
    SetCoordinate(menu, 10, c.longitude);
    EXPECT_EQ(menu.RowText[11].str(), std::string("   ") + c.locator + "   ")
        << c.latitude << " " << c.longitude;
  }
}

// Committing a station's two rows at once leaves the Menu exactly as the two commits one after
// the other do, from a Menu that already shows both stations.
TEST(CommitStationTest, LeavesTheMenuAsItsTwoRowCommitsDo) {
  const std::pair<Real80, Real80> positions[] = {
      {-Dms(33, 52, 20), -Dms(151, 12, 30)}, {0, 0},     {0, -150},  {-1, 2},
      {Dms(89, 59, 59), -Dms(179, 59, 59)},  {-90, 180}, {90, -180}, {1e-6_r80, -1e-6_r80},
  };
  for (const int latitude_row : {9, 12}) {
    for (const auto& [latitude, longitude] : positions) {
      menu::Menu by_rows = test::LoadedDefaultMenu();
      SetCoordinate(by_rows, latitude_row, latitude);
      SetCoordinate(by_rows, latitude_row + 1, longitude);
      menu::Menu at_once = test::LoadedDefaultMenu();
      entry::CommitStation(at_once, latitude_row, calc::OfMenuSense({latitude, longitude}));
      for (std::size_t row = 0; row < by_rows.RowText.size(); ++row) {
        EXPECT_EQ(at_once.RowText[row].str(), by_rows.RowText[row].str()) << "row " << row;
        EXPECT_EQ(at_once.StationCoord[row], by_rows.StationCoord[row]) << "row " << row;
      }
      EXPECT_EQ(at_once.MenuRow, by_rows.MenuRow);
      EXPECT_EQ(at_once.WorkValue, by_rows.WorkValue);
    }
  }
}

struct DecodeCase {
  const char* typed;  // the 12 cells of the row
  const char* latitude;
  const char* longitude;
  const char* locator;
};

TEST(DecodeLocatorTest, CompletesAndPlacesAtSubsquareCentre) {
  const DecodeCase cases[] = {
      {"   QF56OD   ", " 33:51:15 S ", "151:12:30 E ", "   QF56OD   "},
      {"QF56OD      ", " 33:51:15 S ", "151:12:30 E ", "   QF56OD   "},
      {" Q F5 6O D  ", " 33:51:15 S ", "151:12:30 E ", "   QF56OD   "},  // blanks go
      {"   QF       ", " 34:58:45 S ", "150:02:30 E ", "   QF55AA   "},
      {"   QF5      ", " 34:58:45 S ", "150:02:30 E ", "   QF55AA   "},
      {"   QF56     ", " 33:28:45 S ", "151:02:30 E ", "   QF56MM   "},
      {"   QF56N    ", " 33:28:45 S ", "151:07:30 E ", "   QF56NM   "},
      {"   AA00AA   ", " 89:58:45 S ", "179:57:30 W ", "   AA00AA   "},
      {"   RR99XX   ", " 89:58:45 N ", "179:57:30 E ", "   RR99XX   "},
      {"   JJ00AA   ", "  0:01:15 N ", "  0:02:30 E ", "   JJ00AA   "},
      {"   II99XX   ", "  0:01:15 S ", "  0:02:30 W ", "   II99XX   "},
  };
  for (const DecodeCase& c : cases) {
    menu::Menu menu = test::LoadedDefaultMenu();
    menu.MenuRow = 11;
    menu.EditBuffer = c.typed;
    ASSERT_TRUE(entry::DecodeLocator(menu)) << c.typed;
    EXPECT_EQ(menu.RowText[9].str(), c.latitude) << c.typed;
    EXPECT_EQ(menu.RowText[10].str(), c.longitude) << c.typed;
    EXPECT_EQ(menu.RowText[11].str(), c.locator) << c.typed;
    EXPECT_EQ(menu.RowText[14].str(), "   QF46CV   ") << c.typed;  // station B untouched
  }
}

TEST(DecodeLocatorTest, RowFourteenPlacesStationB) {
  menu::Menu menu = test::LoadedDefaultMenu();
  menu.MenuRow = 14;
  menu.EditBuffer = "   JJ00AA   ";
  ASSERT_TRUE(entry::DecodeLocator(menu));
  EXPECT_EQ(menu.RowText[12].str(), "  0:01:15 N ");
  EXPECT_EQ(menu.RowText[13].str(), "  0:02:30 E ");
  EXPECT_EQ(menu.RowText[14].str(), "   JJ00AA   ");
  EXPECT_EQ(menu.RowText[9].str(), " 33:52:20 S ");
  EXPECT_EQ(menu.RowText[11].str(), "   QF56OD   ");
}

TEST(DecodeLocatorTest, RefusedTextsChangeNothing) {
  const char* const cases[] = {
      "            ",  // nothing
      "   Q        ",  // one character
      "   QF56ODX  ",  // seven characters
      "  QF56 OD A ",
      "   SF56OD   ",  // fields run A to R
      "   QS56OD   ",
      "   QFA6OD   ",  // squares are digits
      "   QF5:OD   ",
      "   QF56:D   ",  // subsquares are letters
      "   QF5609   ",
  };
  for (const char* typed : cases) {
    menu::Menu menu = test::LoadedDefaultMenu();
    const menu::Menu before = menu;
    menu.MenuRow = 11;
    menu.EditBuffer = typed;
    EXPECT_FALSE(entry::DecodeLocator(menu)) << typed;
    for (int row = 9; row <= 24; ++row) {
      EXPECT_EQ(menu.RowText[row].str(), before.RowText[row].str()) << typed << " row " << row;
    }
    for (int row : {9, 10, 12, 13}) EXPECT_EQ(menu.StationCoord[row], before.StationCoord[row]);
  }
}

}  // namespace
}  // namespace brelix
