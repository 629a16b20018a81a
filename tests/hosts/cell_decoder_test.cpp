// The cell decoder: characters and colours read back from the planes, over any background, under
// the overwrite cursor, and the text mode's cells.
#include "hosts/support/cell_decoder.h"

#include <gtest/gtest.h>

namespace brelix::platform {
namespace {

class DecodeGraphics : public ::testing::Test {
 protected:
  void SetUp() override { video.SetMode(0x12); }
  DecodedCell At(int column, int row) { return DecodeCells(video, RomFont()).at(column, row); }
  Video video;
};

TEST_F(DecodeGraphics, GivesTheGlyphAndItsColoursOverAnyBackground) {
  video.ScrollUpFill(1, 0, 0, 79, 29);
  video.WriteString(10, 3, 0x8C, "Az");  // orange (13) on blue by exclusive-or
  video.ScrollUpFill(2, 0, 4, 79, 4);
  video.WriteString(0, 4, 0x0E, "%");     // plain: yellow on colour 0
  video.WriteString(5, 4, 0x9D, "\xBA");  // 2 xor 13 = 15 on green
  struct Case {
    int column, row;
    std::uint8_t character, foreground, background;
  } cases[] = {
      {10, 3, 'A', 13, 1}, {11, 3, 'z', 13, 1}, {12, 3, ' ', 15, 1},
      {0, 4, '%', 14, 0},  {5, 4, 0xBA, 15, 2},
  };
  for (const auto& c : cases) {
    const DecodedCell cell = At(c.column, c.row);
    EXPECT_EQ(cell.character, c.character) << c.column << "," << c.row;
    EXPECT_EQ(cell.foreground, c.foreground) << c.column << "," << c.row;
    EXPECT_EQ(cell.background, c.background) << c.column << "," << c.row;
    EXPECT_FALSE(cell.underline_cursor);
  }
}

TEST_F(DecodeGraphics, ReadsGlyphsWithAsManyOrMoreSetThanClearPixels) {
  // 0xB2 (dark shade) is mostly set pixels, 0xB1 (medium shade) half of them.
  video.WriteString(0, 0, 0x0F, "\xB2\xB1\xDB");
  video.ScrollUpFill(1, 3, 0, 3, 0);
  video.WriteString(3, 0, 0x8E, "\xB1");  // 15 on 1
  EXPECT_EQ(At(0, 0).character, 0xB2);
  EXPECT_EQ(At(0, 0).foreground, 15);
  EXPECT_EQ(At(1, 0).character, 0xB1);
  EXPECT_EQ(At(1, 0).foreground, 15);
  EXPECT_EQ(At(1, 0).background, 0);
  EXPECT_EQ(At(2, 0).character, 0xDB);  // a white cell is the full block
  EXPECT_EQ(At(3, 0).character, 0xB1);
  EXPECT_EQ(At(3, 0).foreground, 15);
  EXPECT_EQ(At(3, 0).background, 1);
}

TEST_F(DecodeGraphics, KnowsTheOverwriteCursorsUnderline) {
  video.WriteString(44, 9, 0x0F, "N ");
  for (int column : {44, 45}) {
    video.WriteAllPlanes(9 * 1280 + 1040 + column, 0xFF);
    video.WriteAllPlanes(9 * 1280 + 1120 + column, 0xFF);
  }
  EXPECT_EQ(At(44, 9).character, 'N');
  EXPECT_TRUE(At(44, 9).underline_cursor);
  EXPECT_EQ(At(45, 9).character, ' ');
  EXPECT_TRUE(At(45, 9).underline_cursor);
}

TEST_F(DecodeGraphics, EmptyAndFilledCellsAreBlanksOfTheirColour) {
  video.ScrollUpFill(1, 0, 1, 79, 1);
  EXPECT_EQ(At(0, 0).character, ' ');
  EXPECT_EQ(At(0, 0).background, 0);
  EXPECT_EQ(At(7, 1).character, ' ');
  EXPECT_EQ(At(7, 1).background, 1);
  EXPECT_EQ(DecodeCells(video, RomFont()).rows, 30);
}

TEST(DecodeText, GivesTheStoredCharactersAndAttributeNibbles) {
  Video video;
  video.WriteString(0, 24, 0x4E, "Hi");
  video.ReloadTextFont(0x12);
  const DecodedScreen screen = DecodeCells(video, RomFont());
  EXPECT_TRUE(screen.text_mode);
  EXPECT_EQ(screen.rows, 50);
  EXPECT_EQ(screen.at(1, 24).character, 'i');
  EXPECT_EQ(screen.at(1, 24).foreground, 0x0E);
  EXPECT_EQ(screen.at(1, 24).background, 0x04);
}

}  // namespace
}  // namespace brelix::platform
