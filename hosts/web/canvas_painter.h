// The page's canvas kept equal to the screen picture (hosts/support/screen_picture.h) by
// sending it only the rectangle that changed; in mode 12h only the pixel lines whose plane bytes
// changed are converted, looked for only in the cell rows written since the last paint, so that
// a blinking cursor or a ticking clock costs little.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/textmode/ega_colour.h"
#include "platform/video.h"

namespace brelix::platform::web {

struct CanvasUpdate {
  int width_px = 0, height_px = 0;  // the whole picture
  int x = 0, y = 0, w = 0, h = 0;   // the rectangle that changed; w = 0 when nothing did
  std::vector<std::uint8_t> rgba;   // its pixels, w * h * 4 bytes
  textmode::Rgb border;
};

class CanvasPainter {
 public:
  static constexpr int kBorderPx = 16;  // as the headless host's PNG has it

  // What to send to the canvas so that it shows `video`'s picture.
  const CanvasUpdate& Paint(const Video& video);
  // The whole picture as the canvas holds it after the updates so far.
  const std::vector<textmode::Rgb>& Shown() const { return shown_; }

 private:
  void PaintWhole(const Video& video);
  void PaintChangedLines(const Video& video);
  void Send(int left, int top, int right, int bottom);
  // Whether a cell of the row was written since the last paint.
  bool RowWritten(const Video& video, int row) const;

  CanvasUpdate update_;
  std::vector<textmode::Rgb> shown_;
  std::array<std::vector<std::uint8_t>, 4> planes_;  // what the graphics lines were made from
  std::array<std::uint8_t, 16> palette_{};
  std::uint8_t overscan_ = 0;
  bool graphics_ = false;
  bool painted_ = false;
  std::uint64_t painted_generation_ = 0;  // the video's generation at the last paint
};

}  // namespace brelix::platform::web
