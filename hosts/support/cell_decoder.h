// Reads the screen back as a grid of text cells: for each cell its character and its two colour
// indices. Shared by the screen dumps and the terminal host.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace brelix::platform {

struct DecodedCell {
  std::uint8_t character = 0x20;  // code page 437; 0x20 for an empty or unknown cell
  std::uint8_t foreground = 15;   // colour index (mode 12h) or attribute nibble (mode 03h)
  std::uint8_t background = 0;
  bool underline_cursor = false;  // a glyph with the overwrite cursor's two lines 13 and 14
};

struct DecodedScreen {
  int columns = 80;
  int rows = 30;  // 30 in mode 12h, the text rows in mode 03h
  bool text_mode = false;
  std::vector<DecodedCell> cells;  // row by row
  const DecodedCell& at(int column, int row) const { return cells[row * columns + column]; }
};

// In mode 12h: the background is the colour of most of a cell's pixels, the foreground the
// other; the character is the glyph of the font that the foreground pixels match, over any
// background, also with the cursor's underline drawn over it. In mode 03h: the cells as stored.
DecodedScreen DecodeCells(const Video& video, const Font8x16& font);

// Brings `screen`, decoded from `video` when its generation was `since`, up to date: only the
// cells written after that generation are decoded again, or the whole screen when its shape,
// palette or mode changed (or `since` is 0). `changed`, where given, receives the indices of the
// cells decoded again, or the single entry -1 when every cell was.
void DecodeChangedCells(const Video& video, const Font8x16& font, std::uint64_t since,
                        DecodedScreen& screen, std::vector<int>* changed);

}  // namespace brelix::platform
