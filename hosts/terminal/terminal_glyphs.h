// The character a terminal is sent for a glyph of code page 437: Unicode where the locale is
// UTF-8; elsewhere the terminal's own line-drawing set for the frame lines and the nearest ASCII
// character for the rest, so that no byte of UTF-8 reaches a terminal that does not take it.
#pragma once

#include <cstdint>

namespace brelix::platform {

struct TerminalGlyph {
  char32_t character = U' ';
  // `character` is the letter of a line-drawing character of the terminal's alternate set (the
  // VT100 letters: 'l' upper-left corner, 'q' horizontal line, ...), shown with A_ALTCHARSET.
  bool line_drawing = false;
};

TerminalGlyph GlyphForTerminal(std::uint8_t code, bool unicode);

}  // namespace brelix::platform
