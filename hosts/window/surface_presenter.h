// Shows the emulated screen in the window's own surface, painted there directly, and sends the
// desktop only the parts that changed: a blinking cursor or the running clock costs a few
// hundred pixels, not a whole picture.
#pragma once

#include <SDL.h>

#include <vector>

#include "hosts/window/frame_painter.h"

namespace brelix::platform {

class Video;

class SurfacePresenter {
 public:
  // Shows what changed on the screen; `everything` redraws the whole window (after it was
  // exposed or resized). True when the window changed.
  bool Present(SDL_Window* window, const Video& video, bool everything);

 private:
  FramePainter painter_;
  SDL_Surface* surface_ = nullptr;  // the window's surface of the last paint
  int surface_w_ = 0, surface_h_ = 0;
  std::vector<SDL_Rect> changed_;
};

}  // namespace brelix::platform
