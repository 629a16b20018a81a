// The text grid on the graphics screen: glyph copies, exclusive-or spans, cut texts, read-back,
// palette and the full-screen clear.
#include "program/screen/text_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "tests/screen/screen_fixture.h"

namespace brelix::screen::test {
namespace {

using TextScreenTest = ScreenFixture;

TEST_F(TextScreenTest, PutTextOverHighlightedLabelRemovesTheHighlight) {
  ClearWindow(s, 0, 20, 9, 58, 9);
  s.TextAttribute = attr::HighlightedLabel;
  PutColouredText(s, 23, 9, "Latitude");
  ASSERT_EQ(Cell(23, 9).background, 1);
  ASSERT_EQ(Cell(23, 9).foreground, 13);

  PutText(s, 23, 9, "Latitude");
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(ShowsPlain(23 + i, 9, Glyph(static_cast<std::uint8_t>("Latitude"[i])))) << i;
  }
  EXPECT_EQ(s.TextAttribute, attr::HighlightedLabel);  // PutText ignores and keeps it
}

TEST_F(TextScreenTest, ColouredTextDrawnTwice) {
  struct Case {
    std::uint8_t attribute;
    std::uint8_t ground;  // the colour under the text before the first drawing
    char shown;           // after the second drawing
    std::uint8_t foreground, background;
  };
  const Case cases[] = {
      {attr::HighlightedLabel, 0, 'A', 13, 1},  // cleared to colour 1 each time: stays orange
      {attr::Clock, 0, 'A', 15, 1},
      {attr::SavedNotice, 0, 'A', 15, 2},
      {attr::Banner, 1, ' ', 1, 1},  // no pre-clear: the second drawing erases the first
      {attr::Title, 1, ' ', 1, 1},
      {attr::Text, 0, 'A', 15, 0},  // plain drawing repeats itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attribute});
    ClearWindow(s, c.ground, 0, 4, 79, 4);
    s.TextAttribute = c.attribute;
    PutColouredText(s, 10, 4, "AAA");
    PutColouredText(s, 10, 4, "AAA");
    EXPECT_EQ(s.TextAttribute, c.attribute);
    const platform::DecodedScreen screen = Decoded();
    for (int column = 10; column < 13; ++column) {
      const platform::DecodedCell& cell = screen.at(column, 4);
      EXPECT_EQ(cell.character, c.shown);
      EXPECT_EQ(cell.background, c.background);
      if (c.shown != ' ') {
        EXPECT_EQ(cell.foreground, c.foreground);
      }
    }
    EXPECT_EQ(screen.at(9, 4).background, c.ground);  // the clear covers only the span
    EXPECT_EQ(screen.at(13, 4).background, c.ground);
  }
}

TEST_F(TextScreenTest, TextsAreCutToEightyCharacters) {
  const std::string long_text = std::string(80, 'A') + std::string(10, 'B');
  for (int coloured = 0; coloured < 2; ++coloured) {
    SCOPED_TRACE(coloured ? "PutColouredText" : "PutText");
    ClearWindow(s, 0, 0, 0, 79, 29);
    if (coloured) {
      s.TextAttribute = attr::Text;
      PutColouredText(s, 0, 0, long_text);
    } else {
      PutText(s, 0, 0, long_text);
    }
    EXPECT_EQ(Shown(0, 0, 80), std::string(80, 'A'));
    EXPECT_EQ(Shown(0, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(ShowsPlain(0, 0, Glyph('A')));
  }
}

TEST_F(TextScreenTest, EmptyTextDrawsNothing) {
  ClearWindow(s, 3, 0, 0, 79, 0);
  PutText(s, 5, 0, "");
  s.TextAttribute = attr::Clock;
  PutColouredText(s, 5, 0, "");
  std::array<std::uint8_t, 16> all_set;
  all_set.fill(0xFF);
  EXPECT_EQ(CellPattern(5, 0, 3), all_set);  // still all colour 3
}

TEST_F(TextScreenTest, ReadBackGivesBlanksForEmptyClearedAndGlyphZeroCells) {
  PutText(s, 0, 12, "AB C");
  PutText(s, 4, 12, std::string(1, '\0'));  // glyph 0, empty
  PutText(s, 5, 12, "XYZ");
  ClearWindow(s, 0, 5, 12, 7, 12);  // cleared back to colour 0
  s.TextAttribute = attr::Text;
  PutColouredText(s, 8, 12, "x.");
  // Cells 10 and 11 were never drawn.
  EXPECT_EQ(ReadBack(s, 0, 12, 12), "AB C    x.  ");
  EXPECT_EQ(ReadBack(s, 1, 12, 1), "B");
  EXPECT_EQ(ReadBack(s, 0, 12, 0), "");
}

TEST_F(TextScreenTest, PaletteChangeRecoloursColourZeroIncludingTextCells) {
  PutText(s, 44, 9, "12");
  SetPalette(s, 0, 0x02);
  EXPECT_EQ(pc.video.PaletteRegister(0), 0x02);
  EXPECT_EQ(pc.video.PaletteRegister(1), 0x01);  // the others keep their standard values
  // The text's clear pixels are colour index 0, so they turn green with everything else in it.
  EXPECT_EQ(CellPattern(44, 9, 0)[0], 0xFF);
  EXPECT_TRUE(ShowsPlain(44, 9, Glyph('1')));
}

TEST_F(TextScreenTest, ClearScreenMakesEverythingColourZeroBlue) {
  ClearWindow(s, 1, 0, 0, 79, 29);
  PutText(s, 0, 0, "corner");
  s.TextAttribute = attr::Title;
  PutColouredText(s, 70, 29, "bottom");
  ClearScreen(s);
  EXPECT_EQ(pc.video.PaletteRegister(0), 0x11);
  int other = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) other += pc.video.PixelAt(x, y) != 0;
  }
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace brelix::screen::test
