// The 80x30 text grid drawn on the 640x480 graphics screen: glyph copies straight into the planes,
// coloured text through the video BIOS, rectangle fills, the palette and reading cells back.
#include "program/screen/text_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace brelix::screen {
namespace {

constexpr std::size_t kMaxTextLength = 80;  // one screen line
constexpr int kGlyphLines = 16;             // bytes of a glyph in the 8x16 font

std::string_view CutToLine(std::string_view text) {
  return text.substr(0, kMaxTextLength);
}

// The attributes whose exclusive-or drawing starts from a cleared span, and the colour it gets.
bool PreClearColour(std::uint8_t attribute, std::uint8_t& colour) {
  switch (attribute) {
    case attr::HighlightedLabel:
    case attr::Clock:
      colour = 1;
      return true;
    case attr::SavedNotice:
      colour = 2;
      return true;
    default:
      return false;
  }
}

}  // namespace

void PutText(Screen& s, int column, int row, std::string_view text) {
  text = CutToLine(text);
  if (text.empty()) return;
  const std::size_t first_cell = CellOffset(column, row);
  // One pixel line across all the text's cells at a time: glyph line j of each character.
  std::array<std::uint8_t, kMaxTextLength> line{};
  for (int j = 0; j < kGlyphLines; ++j) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t glyph = static_cast<std::uint8_t>(text[i]) * std::size_t{kGlyphLines};
      line[i] = s.CapturedFont[glyph + static_cast<std::size_t>(j)];
    }
    s.pc.video.WriteAllPlanes(
        first_cell + static_cast<std::size_t>(j * platform::Video::kBytesPerLine),
        std::span<const std::uint8_t>(line.data(), text.size()));
  }
}

void PutColouredText(Screen& s, int column, int row, std::string_view text) {
  text = CutToLine(text);
  if (text.empty()) return;  // nothing to draw and no span to clear
  const int length = static_cast<int>(text.size());
  std::uint8_t clear_colour = 0;
  // Clearing the span first makes exclusive-or drawing repeatable: the same text drawn again
  // gives the same colours instead of erasing itself.
  if (PreClearColour(s.TextAttribute, clear_colour)) {
    ClearWindow(s, clear_colour, column, row, column + length - 1, row);
  }
  s.pc.video.WriteString(column, row, s.TextAttribute, text);
}

void ClearWindow(Screen& s, std::uint8_t colour, int left, int top, int right, int bottom) {
  s.pc.video.ScrollUpFill(colour, left, top, right, bottom);
}

std::string ReadBack(Screen& s, int column, int row, int count) {
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    s.pc.video.SetCursor(column + i, row);
    const std::uint8_t shown = s.pc.video.ReadCharAtCursor();
    // A cell that matches no glyph (or shows glyph 0) counts as a blank.
    text.push_back(shown == 0 ? ' ' : static_cast<char>(shown));
  }
  return text;
}

void ClearScreen(Screen& s) {
  SetPalette(s, 0, 0x11);  // colour 0 becomes blue for the full-screen pages
  ClearWindow(s, 0, 0, 0, kColumns - 1, kRows - 1);
}

void SetPalette(Screen& s, int reg, std::uint8_t value) {
  s.pc.video.SetPaletteRegister(reg, value);
}

std::string RightAligned(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace brelix::screen
