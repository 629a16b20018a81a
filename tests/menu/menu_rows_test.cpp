// A fresh Menu's values, and the row texts' fixed size. (The tables' widths are static_asserts
// beside the tables.)
#include <gtest/gtest.h>

#include "model/menu/menu_state.h"

namespace brelix {
namespace {

TEST(MenuRowsTest, FreshMenu) {
  const menu::Menu menu;
  for (int row = 9; row <= 24; ++row) EXPECT_TRUE(menu.RowText[row].empty()) << row;
  EXPECT_EQ(menu.MenuRow, 0);
  EXPECT_EQ(menu.MenuColumn, 45);
  EXPECT_EQ(menu.DistanceUnit, 0);
  EXPECT_EQ(menu.CentralAngle, 0);
  EXPECT_EQ(menu.EnteredAzimuth, 0);
  EXPECT_EQ(menu.FieldValue[17], 432.0);
}

TEST(MenuRowsTest, RowTextKeepsTheFirstTwentyThreeCharacters) {
  menu::RowTextType text;
  text = "abcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(text.str(), "abcdefghijklmnopqrstuvw");
  text.Append('!');
  EXPECT_EQ(text.size(), 23u);
}

}  // namespace
}  // namespace brelix
