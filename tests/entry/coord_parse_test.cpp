// Degrees, minutes and seconds read from the edit buffer, with their limits and hemisphere.
#include "model/entry/coord_parse.h"

#include <gtest/gtest.h>

#include "model/calc/angles.h"
#include "tests/entry/menu_setup.h"

namespace brelix {
namespace {

using test::Dms;

// Rows 9 and 12 take latitudes, 10 and 13 longitudes. In degrees, north and west are positive,
// south and east negative.
struct Case {
  int row;
  const char* text;
  Real80 degrees;     // the WorkValue it leaves
  const char* shown;  // the row's text afterwards
  char letter;        // ParsedLetter
};

TEST(ParseCoordinatesTest, AcceptedCoordinates) {
  // ParsedLetter is the last character that isn't a blank, whether a letter or not, so "1 2 3 4"
  // leaves '4'. An empty or blank entry is accepted as zero, with no hemisphere shown and '\0' as
  // the letter.
  const Case cases[] = {
      {9, "33 52 20 S", -Dms(33, 52, 20), " 33:52:20 S ", 'S'},
      {9, "33:52:20S", -Dms(33, 52, 20), " 33:52:20 S ", 'S'},
      {9, " 33:52:20 S    ", -Dms(33, 52, 20), " 33:52:20 S ", 'S'},
      {9, "33 52", -Dms(33, 52, 0), " 33:52:00 S ", '2'},  // no letter: the digit counts as south
      {10, "151 12 30 W", Dms(151, 12, 30), "151:12:30 W ", 'W'},
      {10, "151 12 30 E", -Dms(151, 12, 30), "151:12:30 E ", 'E'},
      {12, "89 59 59 N", Dms(89, 59, 59), " 89:59:59 N ", 'N'},
      {13, "179 59 59 E", -Dms(179, 59, 59), "179:59:59 E ", 'E'},
      {9, "", 0, "  0:00:00   ", '\0'},
      {9, "            ", 0, "  0:00:00   ", '\0'},
      {9, "1 2 3 4", -Dms(1, 2, 3), "  1:02:03 S ", '4'},  // a fourth group is not read
      {9, "x12y3z45N", Dms(12, 3, 45), " 12:03:45 N ", 'N'},
      {9, "007 08 09 n", -Dms(7, 8, 9), "  7:08:09 S ", 'n'},  // only capitals are N and W
      {13, "1::2", -Dms(1, 2, 0), "  1:02:00 E ", '2'},  // separators before a group are skipped
      {13, "5", -5, "  5:00:00 E ", '5'},
  };
  for (const Case& c : cases) {
    // A new menu for each case, because ParseCoordinates does not clear a ParseError left by an
    // earlier one.
    menu::Menu menu;
    menu.MenuRow = static_cast<std::int16_t>(c.row);
    menu.EditBuffer = c.text;
    entry::ParseCoordinates(menu);
    EXPECT_FALSE(menu.ParseError) << c.text;
    // Compared without a tolerance, so the parser and Dms must arrive at the same Real80.
    EXPECT_EQ(menu.WorkValue, c.degrees) << c.text;
    EXPECT_EQ(menu.RowText[c.row].str(), c.shown) << c.text;
    EXPECT_EQ(menu.ParsedLetter, c.letter) << c.text;
    // The station's coordinate is kept in radians with the same sign, under the index of its row.
    EXPECT_EQ(menu.StationCoord[c.row], c.degrees * calc::DegToRad) << c.text;
  }
}

// An entry in row 13 also rewrites the locator in row 14. Longitude 0 gives its J, 0 and A; the F,
// 6 and V come from the latitude already held for that station. The first station's locator, in
// row 11, must read QF56OD afterwards.
TEST(ParseCoordinatesTest, StationRowsReEncodeTheirLocator) {
  menu::Menu menu = test::LoadedDefaultMenu();
  menu.MenuRow = 13;
  menu.EditBuffer = "0 0 0 E";
  entry::ParseCoordinates(menu);
  EXPECT_EQ(menu.RowText[14].str(), "   JF06AV   ");
  EXPECT_EQ(menu.RowText[11].str(), "   QF56OD   ");
}

TEST(ParseCoordinatesTest, RefusedTextsChangeNothingButWorkValue) {
  struct Refused {
    int row;
    const char* text;
    Real80 work_value;  // unchanged (-1) before the limits, the unsigned degrees after
  };
  // Minutes and seconds must stay below 60, and a group of four digits is refused. These checks
  // come before WorkValue is written, the limit on degrees after it. The limits themselves are
  // refused: 89 59 59 passes in row 12 but 90 does not in row 9.
  const Refused cases[] = {
      {9, "90 0 0 N", 90},   {12, "100", 100},     {10, "180", 180}, {13, "180 0 0 W", 180},
      {9, "33 60 0 S", -1},  {9, "33 0 60 S", -1}, {9, "1234", -1},  {9, "12 1000", -1},
      {16, "12 3 4567", -1}, {10, "0 0 99 E", -1},
  };
  for (const Refused& c : cases) {
    menu::Menu menu = test::LoadedDefaultMenu();
    // Marker values that show whether the parser wrote to these two fields before it refused the
    // text.
    menu.WorkValue = -1;
    menu.ParsedLetter = '?';
    const menu::Menu before = menu;
    menu.MenuRow = static_cast<std::int16_t>(c.row);
    menu.EditBuffer = c.text;
    entry::ParseCoordinates(menu);
    EXPECT_TRUE(menu.ParseError) << c.text;
    EXPECT_EQ(menu.WorkValue, c.work_value) << c.text;
    EXPECT_EQ(menu.ParsedLetter, '?') << c.text;
    for (int row = 9; row <= 22; ++row) {
      EXPECT_EQ(menu.RowText[row].str(), before.RowText[row].str()) << c.text;
    }
    // Only these four rows hold coordinates; 11 and 14 between and after them are the locators.
    for (int row : {9, 10, 12, 13}) EXPECT_EQ(menu.StationCoord[row], before.StationCoord[row]);
  }
}

// Row 16 has no hemisphere, so the number keeps its plain sign, and no upper limit applies: 400
// passes. 12:30 is 12 + 30/60 = 12.5.
TEST(ParseCoordinatesTest, PlainRowsLeaveOnlyTheNumber) {
  const std::pair<const char*, Real80> cases[] = {
      {"293:00:00", 293}, {"400", 400}, {"12:30", 12.5_r80}, {"359 59 59", Dms(359, 59, 59)}};
  for (const auto& [text, degrees] : cases) {
    menu::Menu menu = test::LoadedDefaultMenu();
    const menu::Menu before = menu;
    menu.MenuRow = 16;
    menu.EditBuffer = text;
    entry::ParseCoordinates(menu);
    EXPECT_FALSE(menu.ParseError);
    EXPECT_EQ(menu.WorkValue, degrees) << text;
    for (int row = 9; row <= 22; ++row)
      EXPECT_EQ(menu.RowText[row].str(), before.RowText[row].str());
    EXPECT_EQ(menu.ParsedLetter, before.ParsedLetter);
  }
}

// In row 25 the first number is the unit, so " 2 km" gives 2 and an empty entry gives 0. Numbers
// above 2 end as 1.
TEST(ParseCoordinatesTest, UnitLineSetsTheDistanceUnit) {
  const std::pair<const char*, std::int16_t> cases[] = {{"2", 2}, {"1", 1},     {"0", 0}, {"3", 1},
                                                        {"7", 1}, {" 2 km", 2}, {"", 0}};
  for (const auto& [text, unit] : cases) {
    menu::Menu menu;
    menu.DistanceUnit = 1;
    menu.MenuRow = 25;
    menu.EditBuffer = text;
    entry::ParseCoordinates(menu);
    EXPECT_EQ(menu.DistanceUnit, unit) << text;
  }
  // Other rows from 15 up never touch it.
  menu::Menu menu;
  menu.MenuRow = 16;
  // A 2 typed here would show up in DistanceUnit if the row were mistaken for the unit line.
  menu.EditBuffer = "2";
  entry::ParseCoordinates(menu);
  EXPECT_EQ(menu.DistanceUnit, 0);
}

// A later good entry is still parsed and shown, but it does not clear ParseError. The caller has
// to reset the flag before an entry if it wants to learn that entry's own result.
TEST(ParseCoordinatesTest, ErrorStaysSetForTheCaller) {
  menu::Menu menu;
  menu.MenuRow = 9;
  menu.EditBuffer = "95";
  entry::ParseCoordinates(menu);
  ASSERT_TRUE(menu.ParseError);
  menu.EditBuffer = "45 N";
  entry::ParseCoordinates(menu);
  EXPECT_TRUE(menu.ParseError);
  EXPECT_EQ(menu.RowText[9].str(), " 45:00:00 N ");
}

}  // namespace
}  // namespace brelix
