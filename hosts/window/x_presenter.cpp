// The window's pictures sent to the X server as protocol images (see x_presenter.h).
#include "hosts/window/x_presenter.h"

#include <SDL.h>

#ifdef BRELIX_HAVE_XLIB
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/textmode/ega_colour.h"
#include "hosts/window/frame_painter.h"
#include "platform/video.h"
#endif

namespace brelix::platform {

#ifdef BRELIX_HAVE_XLIB
namespace {

constexpr int kWidth = FramePainter::kWidth;
constexpr int kEgaColours = 64;
// The most pixel bytes one request carries: a whole window goes as several images, so that the
// host never holds more than this of the window's pixels.
constexpr std::size_t kImageBytes = 16 * 1024;

std::uint32_t RgbOf(std::uint8_t ega) {
  const textmode::Rgb c = textmode::EgaToRgb(ega);
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
         c.blue;
}

// The EGA colour value (0..63) of a colour the painter asks for; it only asks for EGA colours,
// and those 64 are distinct.
std::uint32_t EgaOf(std::uint32_t rgb) {
  for (std::uint8_t ega = 0; ega < kEgaColours; ++ega) {
    if (RgbOf(ega) == rgb) return ega;
  }
  return 0;
}

// An 8-bit level of one colour channel as the bits of `mask` in a pixel of the visual.
unsigned long Channel(std::uint8_t level, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  int bits = 0;
  while (shift + bits < 64 && ((mask >> (shift + bits)) & 1) != 0) ++bits;
  const unsigned long value = bits >= 8 ? static_cast<unsigned long>(level) << (bits - 8)
                                        : static_cast<unsigned long>(level) >> (8 - bits);
  return (value << shift) & mask;
}

}  // namespace

struct XPresenter::State {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int bytes_per_pixel = 4;
  std::array<unsigned long, kEgaColours> pixels{};  // the visual's pixel of each EGA colour
  FramePainter painter;
  std::vector<std::uint8_t> screen;  // the screen's pixels as EGA colour values, unscaled
  int screen_height = 0;
  int window_width = 0, window_height = 0;
  int border = -1;                  // the EGA colour of the border drawn last; -1: none yet
  std::vector<std::uint8_t> image;  // the pixels of one request

  ~State() {
    if (gc != nullptr) XFreeGC(display, gc);
  }
  void DrawBorder(const FramePainter::Placement& p, std::uint8_t ega);
  void Send(const PaintedRect& rect, const FramePainter::Placement& p);
};

void XPresenter::State::DrawBorder(const FramePainter::Placement& p, std::uint8_t ega) {
  XSetForeground(display, gc, pixels[ega]);
  const int right = p.left + kWidth * p.scale, bottom = p.top + screen_height * p.scale;
  const int strips[4][4] = {{0, 0, window_width, p.top},
                            {0, bottom, window_width, window_height - bottom},
                            {0, p.top, p.left, bottom - p.top},
                            {right, p.top, window_width - right, bottom - p.top}};
  for (const auto& s : strips) {
    if (s[2] > 0 && s[3] > 0) {
      XFillRectangle(display, window, gc, s[0], s[1], static_cast<unsigned>(s[2]),
                     static_cast<unsigned>(s[3]));
    }
  }
}

// Sends screen pixels `rect` at the placement's scale, as many lines at a time as fit in one
// request's image.
void XPresenter::State::Send(const PaintedRect& rect, const FramePainter::Placement& p) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const int out_width = rect.w * p.scale;
  // Lines padded to 32 bits, as the server keeps them.
  const int line_bytes = (out_width * bytes_per_pixel + 3) / 4 * 4;
  const int screen_lines_a_request = std::max<int>(
      1, static_cast<int>(kImageBytes / static_cast<std::size_t>(line_bytes * p.scale)));
  for (int first = rect.y; first < rect.y + rect.h; first += screen_lines_a_request) {
    const int lines = std::min(screen_lines_a_request, rect.y + rect.h - first);
    image.resize(static_cast<std::size_t>(line_bytes) * lines * p.scale);
    for (int j = 0; j < lines; ++j) {
      std::uint8_t* out = image.data() + static_cast<std::size_t>(j) * p.scale * line_bytes;
      const std::uint8_t* in =
          screen.data() + static_cast<std::size_t>(first + j) * kWidth + rect.x;
      std::uint8_t* at = out;
      for (int x = 0; x < rect.w; ++x) {
        const unsigned long pixel = pixels[in[x] % kEgaColours];
        for (int s = 0; s < p.scale; ++s, at += bytes_per_pixel) {
          if (bytes_per_pixel == 4) {
            const auto value = static_cast<std::uint32_t>(pixel);
            std::memcpy(at, &value, 4);
          } else {
            const auto value = static_cast<std::uint16_t>(pixel);
            std::memcpy(at, &value, 2);
          }
        }
      }
      for (int s = 1; s < p.scale; ++s) {
        std::memcpy(out + static_cast<std::size_t>(s) * line_bytes, out,
                    static_cast<std::size_t>(line_bytes));
      }
    }
    XImage picture{};
    picture.width = out_width;
    picture.height = lines * p.scale;
    picture.format = ZPixmap;
    picture.data = reinterpret_cast<char*>(image.data());
    // The pixels are in this machine's byte order; Xlib turns them round for a server of the
    // other order.
    picture.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    picture.bitmap_unit = 32;
    picture.bitmap_bit_order = picture.byte_order;
    picture.bitmap_pad = 32;
    picture.depth = depth;
    picture.bytes_per_line = line_bytes;
    picture.bits_per_pixel = bytes_per_pixel * 8;
    picture.red_mask = visual->red_mask;
    picture.green_mask = visual->green_mask;
    picture.blue_mask = visual->blue_mask;
    if (XInitImage(&picture) == 0) return;
    XPutImage(display, window, gc, &picture, 0, 0, p.left + rect.x * p.scale,
              p.top + first * p.scale, static_cast<unsigned>(picture.width),
              static_cast<unsigned>(picture.height));
  }
}

std::unique_ptr<XPresenter> XPresenter::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return nullptr;
  if (info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto state = std::make_unique<State>();
  state->display = info.info.x11.display;
  state->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(state->display, state->window, &attributes) == 0) return nullptr;
  Visual* visual = attributes.visual;
  // Pixels made of the visual's channel masks, as SDL's own surface makes them: true colour, or
  // direct colour through the identity ramps SDL gives such a window. Depth 32 would carry an
  // alpha channel that a compositor honours; 24 and 16 carry colour alone.
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      attributes.depth > 24) {
    return nullptr;
  }
  int formats = 0;
  XPixmapFormatValues* format = XListPixmapFormats(state->display, &formats);
  int bits_per_pixel = 0;
  for (int i = 0; i < formats; ++i) {
    if (format[i].depth == attributes.depth) bits_per_pixel = format[i].bits_per_pixel;
  }
  if (format != nullptr) XFree(format);
  if (bits_per_pixel != 32 && bits_per_pixel != 16) return nullptr;
  state->visual = visual;
  state->depth = attributes.depth;
  state->bytes_per_pixel = bits_per_pixel / 8;
  for (int ega = 0; ega < kEgaColours; ++ega) {
    const textmode::Rgb c = textmode::EgaToRgb(static_cast<std::uint8_t>(ega));
    state->pixels[static_cast<std::size_t>(ega)] = Channel(c.red, visual->red_mask) |
                                                   Channel(c.green, visual->green_mask) |
                                                   Channel(c.blue, visual->blue_mask);
  }
  state->gc = XCreateGC(state->display, state->window, 0, nullptr);
  if (state->gc == nullptr) return nullptr;
  return std::unique_ptr<XPresenter>(new XPresenter(std::move(state)));
}

bool XPresenter::Present(SDL_Window* window, const Video& video, bool everything) {
  State& s = *state_;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // 50 text rows take every second line of the 8x16 glyphs: 400 lines either way.
  const int screen_height =
      video.IsGraphicsMode() ? FramePainter::kMaxHeight : Video::kTextRows * Video::kCellHeight;
  if (screen_height != s.screen_height) {
    s.screen_height = screen_height;
    s.screen.assign(static_cast<std::size_t>(kWidth) * screen_height, 0);
    everything = true;
  }
  if (width != s.window_width || height != s.window_height) {
    s.window_width = width;
    s.window_height = height;
    everything = true;
  }
  PaintTarget target;
  target.pixels = s.screen.data();
  target.pitch = kWidth;
  target.bytes_per_pixel = 1;
  target.width = kWidth;
  target.height = screen_height;
  target.map = &EgaOf;
  const std::vector<PaintedRect>& painted = s.painter.Paint(video, target, everything);
  const FramePainter::Placement placement = FramePainter::PlacementIn(width, height, screen_height);
  bool changed = false;
  const int border = video.Overscan() % kEgaColours;
  if (everything || border != s.border) {
    s.DrawBorder(placement, static_cast<std::uint8_t>(border));
    s.border = border;
    changed = true;
  }
  for (const PaintedRect& rect : painted) s.Send(rect, placement);
  changed = changed || !painted.empty();
  // Sent on its way, not waited for: the server draws it while the host sleeps.
  if (changed) XFlush(s.display);
  return changed;
}
#else
struct XPresenter::State {};

std::unique_ptr<XPresenter> XPresenter::For(SDL_Window* /*window*/) {
  return nullptr;
}

bool XPresenter::Present(SDL_Window* /*window*/, const Video& /*video*/, bool /*everything*/) {
  return false;
}
#endif

XPresenter::XPresenter(std::unique_ptr<State> state) : state_(std::move(state)) {}

XPresenter::~XPresenter() = default;

}  // namespace brelix::platform
