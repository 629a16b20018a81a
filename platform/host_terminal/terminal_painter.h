// Paints the emulated screen into the terminal cell by cell: each cell's character as Unicode and
// its two colours as near as the terminal can show them, writing only the cells that changed.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/host_support/cell_decoder.h"
#include "platform/host_support/colours.h"

namespace brelix::platform {

class Video;

enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };

class TerminalPainter {
 public:
  // Call after curses has started (and start_color where the terminal has colour).
  TerminalPainter(ColourDepth depth, bool unicode);

  // Shows the screen's cells; only what differs from what the terminal shows now is written.
  void Paint(const Video& video);
  // Forgets what the terminal shows, so that the next Paint writes every cell.
  void Invalidate();

 private:
  struct ShownCell {
    char32_t character = 0;
    int pair = -1;
    unsigned attributes = 0;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
  };
  struct TerminalColour {
    int colour = 0;       // a colour number of the terminal (an RGB value in direct colour)
    bool bright = false;  // shown with bold, on a terminal of 8 colours
  };

  TerminalColour ColourFor(Rgb rgb, bool foreground) const;
  void ChooseColours();
  int PairFor(int foreground, int background);
  ShownCell CellFor(const DecodedCell& cell, const Video& video);
  void Draw(int column, int row, const ShownCell& cell);

  ColourDepth depth_;
  bool unicode_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<ShownCell> shown_;
  // The terminal colour of each of the 64 EGA colour values, as a foreground and as a
  // background, chosen once: finding the nearest colour is the costly part of a paint.
  std::array<TerminalColour, 64> foreground_of_ega_{};
  std::array<TerminalColour, 64> background_of_ega_{};
  std::unordered_map<std::uint64_t, int> pairs_;  // (foreground << 32 | background) -> pair
  int next_pair_ = 1;
};

}  // namespace brelix::platform
