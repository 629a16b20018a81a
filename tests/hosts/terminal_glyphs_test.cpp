// The characters sent for code page 437: Unicode in a UTF-8 locale; elsewhere the terminal's
// line-drawing set for the frame and printable ASCII for everything else.
#include "hosts/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

namespace brelix::platform {
namespace {

// The table pins exact results for chosen codes, and the sweep after it holds all 256 to printable
// ASCII. Single and double frame pieces share a letter, as the terminal's set has only single
// lines: 0xC9 and 0xDA both give 'l', the upper left corner.
TEST(TerminalGlyphs, LineDrawingAndNearestAsciiWithoutUnicode) {
  const struct {
    std::uint8_t code;
    char32_t character;
    // Tells a frame piece from a plain letter: 'v' with true is the tee of 0xC1, with false the
    // down arrow of 0x19.
    bool line_drawing;
  } cases[] = {
      {0xC9, 'l', true},  {0xBB, 'k', true},  {0xC8, 'm', true},  {0xBC, 'j', true},
      {0xCD, 'q', true},  {0xBA, 'x', true},  {0xCE, 'n', true},  {0xDA, 'l', true},
      {0xBF, 'k', true},  {0xC0, 'm', true},  {0xD9, 'j', true},  {0xC4, 'q', true},
      {0xB3, 'x', true},  {0xC3, 't', true},  {0xB4, 'u', true},  {0xC1, 'v', true},
      {0xC2, 'w', true},  {0xC5, 'n', true},  {0xCC, 't', true},  {0xB9, 'u', true},
      {0x18, '^', false}, {0x19, 'v', false}, {0x1A, '>', false}, {0x1B, '<', false},
      {0x0E, '*', false}, {0x0D, '*', false}, {0xDB, '#', false}, {0xB1, '#', false},
      {0x82, 'e', false}, {0x8E, 'A', false}, {0xF8, 'o', false}, {'A', 'A', false},
      {' ', ' ', false},  {0x00, ' ', false}, {0xFF, ' ', false}, {0x7E, '~', false},
  };
  for (const auto& c : cases) {
    const TerminalGlyph glyph = GlyphForTerminal(c.code, false);
    EXPECT_EQ(glyph.character, c.character) << int(c.code);
    EXPECT_EQ(glyph.line_drawing, c.line_drawing) << int(c.code);
  }
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    const TerminalGlyph glyph = GlyphForTerminal(static_cast<std::uint8_t>(code), false);
    EXPECT_TRUE(glyph.character >= 0x20 && glyph.character < 0x7F) << code;
  }
}

TEST(TerminalGlyphs, UnicodeInAUtf8Locale) {
  EXPECT_EQ(GlyphForTerminal(0xC9, true).character, U'\u2554');
  EXPECT_FALSE(GlyphForTerminal(0xC9, true).line_drawing);
  // As ASCII, 0x0E and 0x1B are the control codes Shift Out and Escape, so they must go out as
  // their code page 437 pictures.
  EXPECT_EQ(GlyphForTerminal(0x0E, true).character, U'\u266B');
  EXPECT_EQ(GlyphForTerminal(0x1B, true).character, U'\u2190');
  EXPECT_EQ(GlyphForTerminal('A', true).character, U'A');
}

}  // namespace
}  // namespace brelix::platform
