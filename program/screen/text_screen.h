// The 80x30 text grid on the 640x480 16-colour graphics screen: plain and coloured text,
// rectangle fills, the palette, and characters read back from the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "program/screen/screen.h"

namespace brelix::screen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 30;
inline constexpr int kHiddenRow = 30;  // beyond the visible lines

// The offset in each plane of a cell's top pixel line; its next lines follow a scan line apart.
constexpr std::size_t CellOffset(int column, int row) {
  return static_cast<std::size_t>(row) * platform::Video::kBytesPerCellRow +
         static_cast<std::size_t>(column);
}

// Copies glyphs of the CapturedFont into video memory: set pixels colour 15, clear colour 0.
void PutText(Screen& s, int column, int row, std::string_view text);
// Draws through the video BIOS in TextAttribute (0x8C, 0x8E, 0x9D clear their span first).
void PutColouredText(Screen& s, int column, int row, std::string_view text);
void ClearWindow(Screen& s, std::uint8_t colour, int left, int top, int right, int bottom);
// The characters shown in count cells from (column, row); an empty or unknown cell is a blank.
std::string ReadBack(Screen& s, int column, int row, int count);
void ClearScreen(Screen& s);
void SetPalette(Screen& s, int reg, std::uint8_t value);
// A decimal right-aligned with blanks in at least `width` characters, as numbers are shown.
std::string RightAligned(long value, std::size_t width);

}  // namespace brelix::screen
