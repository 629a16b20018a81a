// The emulated VGA: plane writes, drawing by the write-string service, fills, the palette, and
// reading characters back from the graphics screen.
#include "platform/video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace brelix::platform {
namespace {

constexpr std::uint8_t kGraphics = 0x12;

class GraphicsVideo : public ::testing::Test {
 protected:
  void SetUp() override { video.SetMode(kGraphics); }

  // The colour of each pixel of a cell, glyph line by line; '.' for `background`, else hex.
  std::string CellPicture(int column, int row, std::uint8_t background) const {
    std::string picture;
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint8_t colour = video.PixelAt(column * 8 + bit, row * 16 + line);
        picture += colour == background ? '.' : "0123456789ABCDEF"[colour];
      }
      picture += '\n';
    }
    return picture;
  }

  // The same picture made from the font: set pixels `colour`, clear ones `background`.
  static std::string GlyphPicture(std::uint8_t character, std::uint8_t colour) {
    std::string picture;
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const bool set = (RomFont()[character * 16 + line] >> (7 - bit)) & 1;
        picture += set ? "0123456789ABCDEF"[colour] : '.';
      }
      picture += '\n';
    }
    return picture;
  }

  Video video;
};

TEST(Video, StartsInTextModeAndCountsRowsOfTheLoadedFont) {
  Video video;
  EXPECT_EQ(video.GetMode(), 0x03);
  EXPECT_EQ(video.TextRowsMinusOne(), 24);
  video.ReloadTextFont(0x12);
  EXPECT_EQ(video.TextRows(), 50);
  EXPECT_EQ(video.TextRowsMinusOne(), 49);
  video.ReloadTextFont(0x14);
  EXPECT_EQ(video.TextRowsMinusOne(), 24);
  video.ReloadTextFont(0x12);
  video.SetMode(0x03);  // a mode set brings back the 8x16 font's 25 rows
  EXPECT_EQ(video.TextRows(), 25);
  video.SetMode(kGraphics);
  EXPECT_EQ(video.TextRowsMinusOne(), 29);
  EXPECT_EQ(video.DisplayCombinationCode(), 8);
}

TEST_F(GraphicsVideo, ModeSetClearsTheScreenAndRestoresTheStandardPalette) {
  video.SetPaletteRegister(0, 0x11);
  video.SetPaletteRegister(13, 0x26);
  video.SetOverscan(0x11);
  video.WriteAllPlanes(100, 0xFF);
  video.SetMode(kGraphics);
  const std::uint8_t standard[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                     0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int reg = 0; reg < 16; ++reg) EXPECT_EQ(video.PaletteRegister(reg), standard[reg]) << reg;
  EXPECT_EQ(video.Overscan(), 0);
  EXPECT_EQ(video.PlaneByte(0, 100), 0);
}

// A mode set skips clearing planes that nothing touched since the last one, so every way of
// drawing must leave them to be cleared, also after mode sets with nothing drawn between.
TEST_F(GraphicsVideo, EveryWayOfDrawingIsClearedByTheNextModeSet) {
  const std::vector<std::uint8_t> bytes(300, 0xA5);
  const std::function<void()> draws[] = {
      [&] { video.WriteAllPlanes(4000, 0x3C); },
      [&] { video.WriteAllPlanes(7000, bytes); },
      [&] { video.ScrollUpFill(15, 2, 3, 9, 4); },
      [&] { video.WriteString(5, 7, 0x0F, "Menu"); },
      [&] { video.WriteString(5, 7, 0x8E, "Menu"); },
  };
  const std::vector<std::uint8_t> clear(Video::kPlaneBytes, 0);
  for (std::size_t i = 0; i < std::size(draws); ++i) {
    video.SetMode(kGraphics);
    video.SetMode(0x03);
    video.SetMode(kGraphics);
    draws[i]();
    video.SetMode(kGraphics);
    for (int plane = 0; plane < 4; ++plane) {
      EXPECT_EQ(std::memcmp(video.PlaneData(plane), clear.data(), clear.size()), 0)
          << "drawing " << i << ", plane " << plane;
    }
  }
}

TEST_F(GraphicsVideo, PlaneWritesReachAllFourPlanesAndTheHiddenRow) {
  // Byte 3 of pixel line 2: pixels 24..31; 0x81 sets the first and the last.
  video.WriteAllPlanes(2 * 80 + 3, 0x81);
  EXPECT_EQ(video.PixelAt(24, 2), 15);
  EXPECT_EQ(video.PixelAt(25, 2), 0);
  EXPECT_EQ(video.PixelAt(31, 2), 15);
  // Row 30 lies beyond the 480 visible lines but is memory all the same.
  const std::size_t hidden = 30 * 1280 + 15 * 80 + 79;
  video.WriteAllPlanes(hidden, 0x5A);
  for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(video.PlaneByte(plane, hidden), 0x5A);
  video.WriteAllPlanes(Video::kPlaneBytes, 0xFF);  // outside the planes: ignored
  EXPECT_EQ(video.PlaneByte(0, Video::kPlaneBytes), 0);
}

TEST_F(GraphicsVideo, PlainStringSetsGlyphPixelsToTheColourAndClearOnesToZero) {
  video.ScrollUpFill(1, 0, 0, 79, 29);
  video.WriteString(10, 5, 0x0D, "A");
  EXPECT_EQ(CellPicture(10, 5, 0), GlyphPicture('A', 13));
  EXPECT_EQ(video.CursorColumn(), 11);  // the cursor moves past the text
}

TEST_F(GraphicsVideo, ExclusiveOrDrawingFlipsSetPixelsAndKeepsClearOnes) {
  video.ScrollUpFill(1, 0, 0, 79, 29);
  video.WriteString(3, 4, 0x8C, "W");
  // 1 xor 12 = 13 where the glyph is set, colour 1 elsewhere.
  EXPECT_EQ(CellPicture(3, 4, 1), GlyphPicture('W', 13));
  video.WriteString(3, 4, 0x8C, "W");  // drawn twice: erased
  EXPECT_EQ(CellPicture(3, 4, 1), GlyphPicture(' ', 13));
}

TEST_F(GraphicsVideo, TextIsCutAtTheRightEdge) {
  video.WriteString(78, 2, 0x0F, "ABCD");
  EXPECT_EQ(CellPicture(78, 2, 0), GlyphPicture('A', 15));
  EXPECT_EQ(CellPicture(79, 2, 0), GlyphPicture('B', 15));
  EXPECT_EQ(CellPicture(0, 3, 0), GlyphPicture(' ', 15));  // nothing wraps to the next row
}

TEST_F(GraphicsVideo, FillCoversTheCellsWithBoundsIncluded) {
  video.ScrollUpFill(6, 2, 1, 4, 3);
  for (int row = 0; row <= 4; ++row) {
    for (int column = 1; column <= 5; ++column) {
      const bool inside = column >= 2 && column <= 4 && row >= 1 && row <= 3;
      for (int line : {0, 15}) {
        for (int bit : {0, 7}) {
          EXPECT_EQ(video.PixelAt(column * 8 + bit, row * 16 + line), inside ? 6 : 0)
              << column << "," << row;
        }
      }
    }
  }
}

TEST_F(GraphicsVideo, ReadCharMatchesThePixelsThatAreNotColourZero) {
  video.WriteString(0, 0, 0x0F, "Hello");
  video.WriteString(0, 1, 0x0D, "x");  // any colour over colour 0
  video.ScrollUpFill(0, 0, 2, 79, 2);
  struct Case {
    int column, row;
    std::uint8_t expected;
  } cases[] = {
      {0, 0, 'H'},
      {4, 0, 'o'},
      {0, 1, 'x'},
      {0, 2, 0x00},  // a cleared cell: the empty glyph, code 0
  };
  for (const auto& c : cases) {
    video.SetCursor(c.column, c.row);
    EXPECT_EQ(video.ReadCharAtCursor(), c.expected) << c.column << "," << c.row;
  }
  // A pattern that is no glyph reads as 0.
  video.WriteAllPlanes(5 * 1280 + 7 * 80 + 9, 0x13);
  video.SetCursor(9, 5);
  EXPECT_EQ(video.ReadCharAtCursor(), 0);
}

TEST(TextVideo, StoresCharactersAndAttributesAndBlanksWithTheFillAttribute) {
  Video video;
  video.WriteString(78, 3, 0x1E, "abc");
  EXPECT_EQ(video.TextCellChar(78, 3), 'a');
  EXPECT_EQ(video.TextCellAttribute(79, 3), 0x1E);
  EXPECT_EQ(video.TextCellChar(0, 4), ' ');  // cut, no wrap
  video.SetCursor(79, 3);
  EXPECT_EQ(video.ReadCharAtCursor(), 'b');
  video.ScrollUpFill(0x47, 0, 0, 79, 24);
  EXPECT_EQ(video.TextCellChar(78, 3), ' ');
  EXPECT_EQ(video.TextCellAttribute(78, 3), 0x47);
}

TEST_F(GraphicsVideo, EveryChangeBumpsTheGeneration) {
  const std::function<void()> changes[] = {
      [&] { video.WriteAllPlanes(0, 1); },
      [&] { video.WriteString(0, 0, 0x0F, "a"); },
      [&] { video.ScrollUpFill(1, 0, 0, 1, 1); },
      [&] { video.SetPaletteRegister(3, 0x11); },
      [&] { video.SetOverscan(2); },
      [&] { video.SetMode(kGraphics); },
  };
  for (const auto& change : changes) {
    const auto before = video.Generation();
    change();
    EXPECT_GT(video.Generation(), before);
  }
}

TEST(RomFont, IsCodePage437WithTheGlyphsTheProgramDraws) {
  const Font8x16& font = RomFont();
  auto line = [&](int code, int j) { return font[code * 16 + j]; };
  for (int code : {0x00, 0x20, 0xFF}) {
    for (int j = 0; j < 16; ++j) EXPECT_EQ(line(code, j), 0) << code;
  }
  for (int j = 0; j < 16; ++j) EXPECT_EQ(line(0xDB, j), 0xFF);
  // 0xC9, the double corner: nothing in the top lines, two vertical strokes down to the bottom.
  EXPECT_EQ(line(0xC9, 0), 0);
  EXPECT_EQ(line(0xC9, 15), line(0xBA, 15));
  EXPECT_EQ(line(0xCD, 0), 0);
  EXPECT_NE(line(0x0E, 3), 0);
  for (int arrow = 0x18; arrow <= 0x1B; ++arrow) {
    int bits = 0;
    for (int j = 0; j < 16; ++j) bits |= line(arrow, j);
    EXPECT_NE(bits, 0) << arrow;
  }
  EXPECT_EQ(&Video().RomFont8x16(), &font);
}

}  // namespace
}  // namespace brelix::platform

namespace brelix::platform {
namespace {

TEST(Video, ReportsTheScreenBeforeEachModeSetAndCopiesDoNot) {
  Video video;
  std::vector<std::uint8_t> modes_before;
  video.SetModeSetObserver(
      [&](const Video& before, std::uint8_t) { modes_before.push_back(before.GetMode()); });
  video.SetMode(0x12);
  Video copy = video;
  copy.SetMode(0x03);  // a picture of the adapter reports to no one
  video.SetMode(0x03);
  EXPECT_EQ(modes_before, (std::vector<std::uint8_t>{0x03, 0x12}));
}

}  // namespace
}  // namespace brelix::platform
