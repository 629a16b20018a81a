// Paints the emulated screen into the terminal cell by cell: each cell's character as the locale
// allows and its two colours as near as the terminal can show them (without colours: as bold,
// underline and reverse video), writing only the cells that changed. The screen, or the window of
// its rows that fits, stands centred on the border colour.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "hosts/support/colours.h"

namespace brelix::platform {

class Video;

// Where the screen goes in the terminal: the screen rows `rows` (top down) on the terminal's rows
// from `top`, the screen's column 0 at terminal column `left`.
struct TerminalView {
  std::vector<int> rows;
  int left = 0;
  int top = 0;
  friend bool operator==(const TerminalView&, const TerminalView&) = default;
};

class TerminalPainter {
 public:
  // Call after curses has started (and start_color where the terminal has colour).
  TerminalPainter(ColourDepth depth, bool unicode);

  // Shows the screen's cells (`screen` decoded from `video`) as `view` places them; only what
  // differs from what the terminal shows now is written. `changed`, where given, lists the
  // only cells that may differ (as DecodeChangedCells gives them: -1 for all).
  void Paint(const Video& video, const DecodedScreen& screen, const TerminalView& view,
             const std::vector<int>* changed = nullptr);
  // Forgets what the terminal shows, so that the next Paint writes every cell.
  void Invalidate();

 private:
  struct ShownCell {
    char32_t character = 0;
    int pair = -1;
    unsigned attributes = 0;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
  };
  void ChooseColours();
  int PairFor(int foreground, int background);
  void ClearToBorder(const Video& video);
  ShownCell CellFor(const DecodedCell& cell, const Video& video);
  void Draw(int column, int row, const ShownCell& cell);
  // The cell at `column`, `row` of the screen, on the terminal's line `line` of the view.
  void PaintCell(const Video& video, const DecodedScreen& screen, int column, int row, int line);

  ColourDepth depth_;
  bool unicode_;
  int columns_ = 0;
  int rows_ = 0;
  TerminalView view_;
  std::uint8_t border_ = 0xFF;  // the EGA colour around the screen; none yet
  std::vector<ShownCell> shown_;
  // The terminal colour of each of the 64 EGA colour values, as a foreground and as a
  // background, chosen once: finding the nearest colour is the costly part of a paint.
  std::array<TerminalColour, 64> foreground_of_ega_{};
  std::array<TerminalColour, 64> background_of_ega_{};
  std::unordered_map<std::uint64_t, int> pairs_;  // (foreground << 32 | background) -> pair
  int next_pair_ = 1;
};

}  // namespace brelix::platform
