// Paints the screen into the window's surface and sends the changed parts to the desktop.
#include "hosts/window/surface_presenter.h"

namespace brelix::platform {

bool SurfacePresenter::Present(SDL_Window* window, const Video& video, bool everything) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  // A new surface (the window was resized) holds nothing of the last paint.
  if (surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_) {
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    everything = true;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  PaintTarget target;
  target.pixels = static_cast<std::uint8_t*>(surface->pixels);
  target.pitch = surface->pitch;
  target.bytes_per_pixel = surface->format->BytesPerPixel;
  target.width = surface->w;
  target.height = surface->h;
  const SDL_PixelFormat* format = surface->format;
  target.map = [format](std::uint32_t rgb) {
    return SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  };
  const std::vector<PaintedRect>& painted = painter_.Paint(video, target, everything);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  changed_.clear();
  for (const PaintedRect& r : painted) changed_.push_back({r.x, r.y, r.w, r.h});
  if (changed_.empty()) return false;
  SDL_UpdateWindowSurfaceRects(window, changed_.data(), static_cast<int>(changed_.size()));
  return true;
}

}  // namespace brelix::platform
