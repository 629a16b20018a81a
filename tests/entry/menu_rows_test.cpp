// The Menu's fixed tables keep the widths the screen layout depends on.
#include "entry/menu_rows.h"

#include <gtest/gtest.h>

namespace brelix {
namespace {

TEST(MenuRowsTest, TextsHaveTheirFixedWidths) {
  for (int row = 8; row <= 24; ++row) EXPECT_EQ(entry::RowLabel[row].size(), 20u) << row;
  // These are indexes into the table of limit texts, not Menu rows; LimitTextFor turns a row into
  // one.
  for (int k = 12; k <= 20; ++k) EXPECT_EQ(entry::LimitText[k].size(), 14u) << k;
  for (auto label : entry::UnitLabel) EXPECT_EQ(label.size(), 6u);
  for (int row = 17; row <= 22; ++row) EXPECT_EQ(entry::RowUnitLabel[row].size(), 6u) << row;
}

// Matching rows of the two stations show the same text. Blanks pad each one to 14 characters and
// are part of the comparison.
TEST(MenuRowsTest, LimitTextOfEachRow) {
  const std::pair<int, const char*> cases[] = {
      {9, " 0 to 89:59:59"},  {12, " 0 to 89:59:59"}, {10, "0 to 179:59:59"},
      {13, "0 to 179:59:59"}, {11, "AA00AA  RR99XX"}, {14, "AA00AA  RR99XX"},
      {15, "0.001 20020 km"}, {16, "0 to 359:59:59"}, {17, " 30 to 100000 "},
      {19, " 6.0 to 60.0  "},
  };
  for (const auto& [row, text] : cases) EXPECT_EQ(entry::LimitText[entry::LimitTextFor(row)], text);
}

// The row texts start empty even though the coordinates and the frequency already have values;
// they appear once the rows are formatted.
TEST(MenuRowsTest, FreshMenu) {
  const entry::Menu menu;
  for (int row = 9; row <= 24; ++row) EXPECT_TRUE(menu.RowText[row].empty()) << row;
  EXPECT_EQ(menu.MenuRow, 0);
  EXPECT_EQ(menu.MenuColumn, 45);
  EXPECT_EQ(menu.DistanceUnit, 0);
  EXPECT_EQ(menu.CentralAngle, 0);
  EXPECT_EQ(menu.EnteredAzimuth, 0);
  EXPECT_EQ(menu.FieldValue[17], 432.0);
}

// Of the 26 letters the last three, x to z, are dropped, and an Append to a full text changes
// nothing.
TEST(MenuRowsTest, RowTextKeepsTheFirstTwentyThreeCharacters) {
  entry::RowTextType text;
  text = "abcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(text.str(), "abcdefghijklmnopqrstuvw");
  text.Append('!');
  EXPECT_EQ(text.size(), 23u);
}

}  // namespace
}  // namespace brelix
