// Shows the emulated screen in an X11 window by sending the X server the parts that changed as
// images in the protocol stream: the window's picture lives in the server, and the host keeps
// only the screen's colours at one byte a pixel (not a shared-memory copy of the whole window at
// four bytes a pixel, as SDL's window surface does). Nothing waits for the server's answer, so a
// changed frame costs no wake-up of its own.
#pragma once

#include <memory>

struct SDL_Window;

namespace brelix::platform {

class Video;

class XPresenter {
 public:
  // A presenter for the window, or nullptr where SDL does not draw it through X11, its visual
  // has no colour channels of 16 or 32-bit pixels, or the build has no Xlib.
  static std::unique_ptr<XPresenter> For(SDL_Window* window);
  ~XPresenter();
  XPresenter(const XPresenter&) = delete;
  XPresenter& operator=(const XPresenter&) = delete;

  // Shows what changed on the screen; `everything` draws the whole window again (after it was
  // exposed or resized). True when the window changed.
  bool Present(SDL_Window* window, const Video& video, bool everything);

 private:
  struct State;
  explicit XPresenter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace brelix::platform
