// Draws the changed bands of a frame, scaled, into a canvas and copies them to the window.
#include "platform/host_window/surface_presenter.h"

#include <algorithm>
#include <cstring>

namespace brelix::platform {
namespace {

// Present keeps a canvas of the window's size and a copy of the last frame shown. It compares the
// new frame with that copy band by band, redraws the changed span of each band into the canvas,
// then blits those rectangles to the window surface and sends them to the desktop. A new canvas,
// or a different frame height or border, forces a full redraw. The canvas has 32-bit pixels
// whatever the window's depth, because DrawLines writes whole 32-bit values.
constexpr int kBandLines = 16;  // a text row: the unit in which changes are found and sent
// Must divide Frame::kWidth, so that the last comparison of a line ends at its edge.
constexpr int kChunkPixels = 8;

}  // namespace

SurfacePresenter::~SurfacePresenter() {
  if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
}

// Needs canvas_ to exist, as the result is in its pixel format. The linear search suits the few
// colours of a 16-colour palette.
std::uint32_t SurfacePresenter::Map(std::uint32_t argb) {
  for (const auto& [from, to] : mapped_) {
    if (from == argb) return to;
  }
  const std::uint32_t pixel =
      SDL_MapRGB(canvas_->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  mapped_.emplace_back(argb, pixel);
  return pixel;
}

void SurfacePresenter::DrawLines(const Frame& frame, const Geometry& g, int y0, int y1, int x0,
                                 int x1) {
  // Only what lies inside the canvas: a window smaller than the screen shows its middle.
  const int first_x = std::max(x0, (0 - g.left + g.scale - 1) / g.scale);
  // With a canvas 440 wide and scale 1, g.left is -100, so source columns 100 to 539 are drawn.
  const int last_x = std::min(x1, (canvas_->w - g.left) / g.scale);
  if (first_x >= last_x) return;
  line_.resize(static_cast<std::size_t>((last_x - first_x) * g.scale));
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* source = &frame.pixels[static_cast<std::size_t>(y * Frame::kWidth)];
    std::size_t k = 0;
    for (int x = first_x; x < last_x; ++x) {
      const std::uint32_t pixel = Map(source[x]);
      for (int s = 0; s < g.scale; ++s) line_[k++] = pixel;
    }
    for (int s = 0; s < g.scale; ++s) {
      const int out_y = g.top + y * g.scale + s;
      if (out_y < 0 || out_y >= canvas_->h) continue;
      // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
      auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(canvas_->pixels) +
                                                   out_y * canvas_->pitch) +
                  g.left + first_x * g.scale;
      std::memcpy(out, line_.data(), line_.size() * sizeof(std::uint32_t));
    }
  }
}

bool SurfacePresenter::Present(SDL_Window* window, const Frame& frame, bool everything) {
  // Fetched anew for each frame, because SDL invalidates the window surface when the window is
  // resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  if (canvas_ == nullptr || canvas_->w != surface->w || canvas_->h != surface->h) {
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
    const Uint32 format = surface->format->BytesPerPixel == 4
                              ? surface->format->format
                              : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, format);
    if (canvas_ == nullptr) return false;
    SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);  // copied as it is, alpha or not
    // The cached pixels belong to the old canvas format.
    mapped_.clear();
    everything = true;
  }
  Geometry g;
  // A 1920x1080 window and a 480-line frame give min(3, 2) = 2, with left 320 and top 60. The
  // floor of 1 lets left and top go negative in a small window.
  g.scale = std::max(1, std::min(canvas_->w / Frame::kWidth, canvas_->h / frame.height));
  g.left = (canvas_->w - Frame::kWidth * g.scale) / 2;
  g.top = (canvas_->h - frame.height * g.scale) / 2;
  // The size test also protects the comparisons below, since shown_.pixels is empty before the
  // first frame.
  everything = everything || shown_.pixels.size() != frame.pixels.size() ||
               shown_.height != frame.height || shown_.border != frame.border;

  std::vector<SDL_Rect> changed;
  if (everything) {
    SDL_FillRect(canvas_, nullptr, Map(frame.border));
    DrawLines(frame, g, 0, frame.height, 0, Frame::kWidth);
    changed.push_back({0, 0, canvas_->w, canvas_->h});
    shown_ = frame;
  } else {
    for (int band = 0; band < frame.height; band += kBandLines) {
      const int band_end = std::min(band + kBandLines, frame.height);
      // This starts as an empty range, so an unchanged band fails first < last. Changes in columns
      // 17 and 42 widen it to 16..48, and everything between is redrawn.
      int first = Frame::kWidth, last = 0;  // changed pixel columns of the band
      for (int y = band; y < band_end; ++y) {
        const std::size_t line = static_cast<std::size_t>(y * Frame::kWidth);
        for (int x = 0; x < Frame::kWidth; x += kChunkPixels) {
          if (std::memcmp(&frame.pixels[line + x], &shown_.pixels[line + x],
                          kChunkPixels * sizeof(std::uint32_t)) != 0) {
            first = std::min(first, x);
            last = std::max(last, x + kChunkPixels);
          }
        }
      }
      if (first >= last) continue;
      DrawLines(frame, g, band, band_end, first, last);
      const std::size_t from = static_cast<std::size_t>(band * Frame::kWidth);
      std::memcpy(
          &shown_.pixels[from], &frame.pixels[from],
          static_cast<std::size_t>((band_end - band) * Frame::kWidth) * sizeof(std::uint32_t));
      SDL_Rect rect{g.left + first * g.scale, g.top + band * g.scale, (last - first) * g.scale,
                    (band_end - band) * g.scale};
      SDL_Rect bounds{0, 0, canvas_->w, canvas_->h};
      SDL_Rect visible;
      // A change wholly outside the window is recorded in shown_ but sends nothing, so Present can
      // return false for it.
      if (SDL_IntersectRect(&rect, &bounds, &visible)) changed.push_back(visible);
    }
  }
  for (SDL_Rect rect : changed) {
    // SDL writes the clipped rectangle back into the destination argument, so it gets a copy.
    SDL_Rect target = rect;
    SDL_BlitSurface(canvas_, &rect, surface, &target);
  }
  if (!changed.empty()) {
    SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
  }
  return !changed.empty();
}

}  // namespace brelix::platform
