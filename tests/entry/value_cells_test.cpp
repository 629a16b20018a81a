// The value column as the repaint leaves it: twelve cells, the text cut or padded with blanks,
// the distance row with its unit label over columns 50..55.
#include "model/entry/value_cells.h"

#include <gtest/gtest.h>

namespace brelix {
namespace {

TEST(ValueCellsTest, TextsAndUnitLabels) {
  struct Case {
    int row;
    const char* text;
    std::int16_t unit;
    const char* cells;
  };
  const Case cases[] = {
      {menu::kLatitudeA, " 33:52:20 S ", 0, " 33:52:20 S "},
      {menu::kLocatorA, "   QF56OD", 0, "   QF56OD   "},
      {menu::kFrequency, " 432.0 MHz  and more", 0, " 432.0 MHz  "},
      {menu::kAzimuth, "", 0, "            "},
      {menu::kDistance, "292.88", 0, "292.88 km   "},
      {menu::kDistance, "181.99", 1, "181.99 miles"},
      {menu::kDistance, " *******  ", 2, " ***** nt.ml"},
      {menu::kDistance, "292.88", 7, "292.88 km   "},  // a unit out of range counts as km
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entry::ValueCells(c.text, c.row, c.unit), c.cells) << c.row << " " << c.text;
    menu::Menu menu;
    menu.RowText[static_cast<std::size_t>(c.row)] = c.text;
    menu.DistanceUnit = c.unit;
    EXPECT_EQ(entry::ValueCells(menu, c.row), c.cells) << c.row << " " << c.text;
  }
}

}  // namespace
}  // namespace brelix
