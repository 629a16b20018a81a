// Turns decoded cells into curses cells with colour pairs, and writes the ones that changed.
#include "platform/host_terminal/terminal_painter.h"

#include <cwchar>

#include "platform/host_support/cp437.h"
#include "platform/host_terminal/curses_include.h"
#include "platform/pc/video.h"

namespace brelix::platform {
namespace {

// Paint decodes the video state into cells, turns each into a curses character, attributes and
// colour pair, and writes those that differ from the copy kept in shown_. The 64 EGA values are
// matched to terminal colours once, in the constructor, so a paint only looks them up and finds or
// creates the pair. Without colour, weighted brightness decides between normal and reverse video.
// Nothing here refreshes the screen, so the writes appear at the next curses refresh.
int Luminance(Rgb c) {
  return 3 * c.red + 6 * c.green + c.blue;
}

// What a terminal without Unicode shows for a character outside ASCII.
char32_t AsciiStandIn(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return code;
  switch (code) {
    case 0x18:
      return '^';
    case 0x19:
      return 'v';
    case 0x1A:
      return '>';
    case 0x1B:
      return '<';
    case 0xBA:
      return '|';
    case 0xCD:
      return '=';
    case 0xBB:
    case 0xBC:
    case 0xC8:
    case 0xC9:
      return '+';
    case 0xDB:
      return '#';
    default:
      return code == 0 || code == 0xFF ? ' ' : '?';
  }
}

}  // namespace

TerminalPainter::TerminalPainter(ColourDepth depth, bool unicode)
    : depth_(depth), unicode_(unicode) {
  ChooseColours();
}

void TerminalPainter::ChooseColours() {
  for (std::uint8_t ega = 0; ega < 64; ++ega) {
    foreground_of_ega_[ega] = ColourFor(EgaToRgb(ega), true);
    background_of_ega_[ega] = ColourFor(EgaToRgb(ega), false);
  }
}

void TerminalPainter::Invalidate() {
  // A default ShownCell has pair -1, which CellFor never produces, so each cell compares unequal
  // at the next Paint.
  shown_.assign(shown_.size(), ShownCell{});
}

TerminalPainter::TerminalColour TerminalPainter::ColourFor(Rgb rgb, bool foreground) const {
  switch (depth_) {
    case ColourDepth::Direct:
      return {(rgb.red << 16) | (rgb.green << 8) | rgb.blue, false};
    case ColourDepth::Palette256:
      return {NearestOf256(rgb), false};
    case ColourDepth::Sixteen:
      return {NearestOf16(rgb), false};
    case ColourDepth::Eight: {
      // Bright foregrounds come from bold; backgrounds have only the eight dark colours.
      const int nearest = NearestOf16(rgb, !foreground);
      // A nearest colour of 12 becomes colour 4 with bright set; CellFor turns bright into bold
      // for foregrounds only.
      return {nearest % 8, nearest >= 8};
    }
    case ColourDepth::None:
      break;
  }
  return {};
}

int TerminalPainter::PairFor(int foreground, int background) {
  // The inner casts to 32 bits keep a negative colour from sign-extending into the other half of
  // the key. Foreground 4 on background 1 gives 0x0000000400000001.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(foreground)) << 32) |
      static_cast<std::uint32_t>(background);
  if (const auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  if (next_pair_ >= COLOR_PAIRS) return 0;  // all used: the terminal's own colours
  const int pair = next_pair_++;
  if (init_extended_pair(pair, foreground, background) == ERR) return 0;
  pairs_[key] = pair;
  return pair;
}

TerminalPainter::ShownCell TerminalPainter::CellFor(const DecodedCell& cell, const Video& video) {
  ShownCell out;
  out.character = unicode_ ? Cp437ToUnicode(cell.character) : AsciiStandIn(cell.character);
  if (cell.underline_cursor) out.attributes |= A_UNDERLINE;
  // The cell's colour is a palette register number, not a colour; the mask keeps the register's
  // value inside the 64-entry tables.
  const std::uint8_t fg = video.PaletteRegister(cell.foreground & 0x0F) & 0x3F;
  const std::uint8_t bg = video.PaletteRegister(cell.background & 0x0F) & 0x3F;
  if (depth_ == ColourDepth::None) {
    out.pair = 0;
    if (Luminance(EgaToRgb(bg)) > Luminance(EgaToRgb(fg))) out.attributes |= A_REVERSE;
    return out;
  }
  const TerminalColour f = foreground_of_ega_[fg];
  const TerminalColour b = background_of_ega_[bg];
  if (f.bright) out.attributes |= A_BOLD;
  out.pair = PairFor(f.colour, b.colour);
  return out;
}

void TerminalPainter::Draw(int column, int row, const ShownCell& cell) {
  wchar_t text[2] = {static_cast<wchar_t>(cell.character), 0};
  cchar_t shown{};
  int pair = cell.pair;
  // The pair travels through the last argument because the short parameter cannot hold the large
  // numbers that init_extended_pair accepts; ncurses then ignores the 0.
  setcchar(&shown, text, static_cast<attr_t>(cell.attributes), 0, &pair);
  mvadd_wch(row, column, &shown);
}

void TerminalPainter::Paint(const Video& video) {
  const DecodedScreen screen = DecodeCells(video, video.RomFont8x16());
  // Also true on the first paint, since columns_ and rows_ start at 0.
  if (screen.columns != columns_ || screen.rows != rows_) {
    columns_ = screen.columns;
    rows_ = screen.rows;
    shown_.assign(static_cast<std::size_t>(columns_ * rows_), ShownCell{});
    erase();
  }
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const ShownCell cell = CellFor(screen.at(column, row), video);
      ShownCell& shown = shown_[static_cast<std::size_t>(row * columns_ + column)];
      if (cell == shown) continue;
      Draw(column, row, cell);
      shown = cell;
    }
  }
}

}  // namespace brelix::platform
