// Shows frames in the window's own surface, scaled by a whole factor and centred on a border in
// the overscan colour, and sends the desktop only the parts that changed since the last frame:
// a blinking cursor or the running clock costs a few hundred pixels, not a whole picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host_window/frame_painter.h"

namespace brelix::platform {

class SurfacePresenter {
 public:
  SurfacePresenter() = default;
  ~SurfacePresenter();
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  // Shows `frame`; `everything` redraws the whole window (after it was exposed or resized).
  // True when the window changed.
  bool Present(SDL_Window* window, const Frame& frame, bool everything);

 private:
  struct Geometry {
    int scale = 1, left = 0, top = 0;
  };
  void DrawLines(const Frame& frame, const Geometry& g, int y0, int y1, int x0, int x1);
  std::uint32_t Map(std::uint32_t argb);

  SDL_Surface* canvas_ = nullptr;  // the window's size, drawn here and copied to the window
  Frame shown_;                    // what the window shows now
  std::vector<std::uint32_t> line_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> mapped_;  // ARGB -> canvas pixel
};

}  // namespace brelix::platform
