// Turns decoded cells into curses cells with colour pairs, and writes the ones that changed.
#include "hosts/terminal/terminal_painter.h"

#include <algorithm>
#include <cwchar>

#include "hosts/terminal/curses_include.h"
#include "hosts/terminal/monochrome_attributes.h"
#include "hosts/terminal/terminal_glyphs.h"
#include "platform/video.h"

namespace brelix::platform {

// Reduces each decoded cell to a character, a colour pair and attributes, compares that with the
// record in shown_ of what the terminal has, and hands curses only the cells that differ. Paint
// leads: a new screen size resets the record, a new view or border colour clears the terminal, and
// either makes it go through all the rows in view. Colours come from tables filled once at
// construction, and pairs are made on demand. The output lands in stdscr, so a curses refresh must
// follow.
TerminalPainter::TerminalPainter(ColourDepth depth, bool unicode)
    : depth_(depth), unicode_(unicode) {
  ChooseColours();
}

void TerminalPainter::ChooseColours() {
  for (std::uint8_t ega = 0; ega < 64; ++ega) {
    foreground_of_ega_[ega] = NearestTerminalColour(textmode::EgaToRgb(ega), depth_, true);
    background_of_ega_[ega] = NearestTerminalColour(textmode::EgaToRgb(ega), depth_, false);
  }
}

void TerminalPainter::Invalidate() {
  // The blank record has pair -1, which CellFor does not give, so it equals no cell and each one
  // in view is drawn again.
  shown_.assign(shown_.size(), ShownCell{});
  border_ = 0xFF;  // the border is painted again too
}

int TerminalPainter::PairFor(int foreground, int background) {
  // The casts to 32 unsigned bits keep a negative background from spreading its sign over the
  // foreground's half. Foreground 7 on background 0 gives 0x700000000.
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
  const TerminalGlyph glyph = GlyphForTerminal(cell.character, unicode_);
  out.character = glyph.character;
  if (glyph.line_drawing) out.attributes |= A_ALTCHARSET;
  if (cell.underline_cursor) out.attributes |= A_UNDERLINE;
  // The low four bits pick a palette register, and the six bits kept of its value stay within the
  // 64-entry colour tables.
  const std::uint8_t fg = video.PaletteRegister(cell.foreground & 0x0F) & 0x3F;
  const std::uint8_t bg = video.PaletteRegister(cell.background & 0x0F) & 0x3F;
  if (depth_ == ColourDepth::None) {
    out.pair = 0;
    const bool blank = cell.character == 0x20 || cell.character == 0x00 || cell.character == 0xFF;
    const MonochromeAttributes look =
        AttributesWithoutColour(textmode::EgaToRgb(fg), textmode::EgaToRgb(bg), !blank);
    if (look.bold) out.attributes |= A_BOLD;
    if (look.underline) out.attributes |= A_UNDERLINE;
    if (look.reverse) out.attributes |= A_REVERSE;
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
  // The pair goes in through the last argument, as an int, because the short argument before it
  // cannot hold the larger numbers of extended pairs.
  setcchar(&shown, text, static_cast<attr_t>(cell.attributes), 0, &pair);
  mvadd_wch(row, column, &shown);
}

// Fills the whole terminal with the border colour, the colour around the picture.
void TerminalPainter::ClearToBorder(const Video& video) {
  // The erase below wipes the cells too. With the old records kept, PaintCell would skip the
  // unchanged ones and leave border colour in their place.
  shown_.assign(shown_.size(), ShownCell{});
  border_ = video.Overscan() & 0x3F;
  int pair = 0;
  if (depth_ != ColourDepth::None) {
    const TerminalColour b = background_of_ega_[border_];
    pair = PairFor(b.colour, b.colour);
  }
  cchar_t blank{};
  wchar_t space[2] = {L' ', 0};
  setcchar(&blank, space, A_NORMAL, 0, &pair);
  wbkgrndset(stdscr, &blank);
  erase();
}

void TerminalPainter::PaintCell(const Video& video, const DecodedScreen& screen, int column,
                                int row, int line) {
  const ShownCell cell = CellFor(screen.at(column, row), video);
  ShownCell& shown = shown_[static_cast<std::size_t>(row * columns_ + column)];
  if (cell == shown) return;
  Draw(view_.left + column, view_.top + line, cell);
  shown = cell;
}

void TerminalPainter::Paint(const Video& video, const DecodedScreen& screen,
                            const TerminalView& view, const std::vector<int>* changed) {
  bool all = changed == nullptr || (changed->size() == 1 && changed->front() < 0);
  if (screen.columns != columns_ || screen.rows != rows_) {
    columns_ = screen.columns;
    rows_ = screen.rows;
    shown_.assign(static_cast<std::size_t>(columns_ * rows_), ShownCell{});
    // No six-bit border colour equals 0xFF, so the test below also clears the terminal and removes
    // what the old size left outside the new one.
    border_ = 0xFF;
    all = true;
  }
  if (view != view_ || (video.Overscan() & 0x3F) != border_) {
    view_ = view;
    ClearToBorder(video);
    all = true;
  }
  // The terminal line of each screen row shown, -1 for a row left out: the rows shown need not be
  // one block (the Menu on 24 lines).
  std::vector<int> line_of_row(static_cast<std::size_t>(rows_), -1);
  for (std::size_t line = 0; line < view.rows.size(); ++line) {
    const int row = view.rows[line];
    if (row >= 0 && row < rows_)
      line_of_row[static_cast<std::size_t>(row)] = static_cast<int>(line);
  }
  if (!all) {
    for (const int index : *changed) {
      const int row = index / columns_;
      if (row < 0 || row >= rows_) continue;
      const int line = line_of_row[static_cast<std::size_t>(row)];
      // A change in a row left out can be passed over: a view that brings the row in differs from
      // view_ and repaints everything.
      if (line >= 0) PaintCell(video, screen, index % columns_, row, line);
    }
    return;
  }
  for (int row = 0; row < rows_; ++row) {
    const int line = line_of_row[static_cast<std::size_t>(row)];
    if (line < 0) continue;
    for (int column = 0; column < columns_; ++column) PaintCell(video, screen, column, row, line);
  }
}

}  // namespace brelix::platform
