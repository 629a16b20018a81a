// The window host's life: the window, the idle step (present what changed, keys, the mouse,
// shift states, clock, tone, sleep until the tick the waiting loop asks for or an event), full
// screen, and closing.
#include "hosts/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/modules/screen_rotator.h"
#include "hosts/support/end_signals.h"
#include "hosts/support/host_clock.h"
#include "hosts/support/key_feeder.h"
#include "hosts/support/pointer.h"
#include "hosts/window/frame_painter.h"
#include "hosts/window/sdl_keys.h"
#include "hosts/window/square_tone.h"
#include "hosts/window/surface_presenter.h"
#include "hosts/window/x_errors.h"
#include "hosts/window/x_events.h"
#include "hosts/window/x_presenter.h"
#include "platform/leave.h"
#include "platform/pc.h"

namespace brelix::platform {
namespace {

constexpr int kWidth = FramePainter::kWidth;
constexpr int kHeight = FramePainter::kMaxHeight;
// After this long without an event the host waits on the X connection itself (see Quiet).
constexpr std::uint64_t kQuietAfterMs = 1000;

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != 0;
}

// Leaves SDL only the display drivers that can reach a display, unless the user chose one: SDL
// otherwise tries Wayland on an X11 desktop or over SSH, and libwayland complains on standard
// error that XDG_RUNTIME_DIR is not set before the terminal takes over.
void ChooseVideoDriver() {
  if (Named("SDL_VIDEODRIVER")) return;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool wayland_reachable =
      Named("WAYLAND_DISPLAY") && (wayland[0] == '/' || Named("XDG_RUNTIME_DIR"));
  if (!wayland_reachable) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  } else if (!Named("DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  }
}

// The largest whole factor at which the 640x480 screen fits the desktop, with room to spare for
// the window's frame and the desktop's panels.
int FittingScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int scale = std::min((usable.w - 32) / kWidth, (usable.h - 64) / kHeight);
  return std::max(scale, 1);
}

// Times from a key's arrival to the first frame that changed the window after it, for the
// latency measurement:
// written to the file named by BRELIX_KEY_LATENCY_LOG, one line of milliseconds a key.
class LatencyLog {
 public:
  LatencyLog() {
    if (const char* path = std::getenv("BRELIX_KEY_LATENCY_LOG")) file_ = std::fopen(path, "w");
  }
  ~LatencyLog() {
    if (file_ != nullptr) std::fclose(file_);
  }
  LatencyLog(const LatencyLog&) = delete;
  LatencyLog& operator=(const LatencyLog&) = delete;
  void KeyArrived() {
    if (file_ != nullptr && pending_ == 0) pending_ = SDL_GetPerformanceCounter();
  }
  void Presented() {
    if (file_ == nullptr || pending_ == 0) return;
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - pending_) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    std::fprintf(file_, "%.3f\n", ms);
    std::fflush(file_);
    pending_ = 0;
  }

 private:
  std::FILE* file_ = nullptr;
  Uint64 pending_ = 0;
};

// The window's icon, for desktops that do not take it from the desktop entry: the Menu's blue
// and green with a white frame, as the installed icon shows them.
void SetIcon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  const auto fill = [icon](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    const SDL_Rect rect{x, y, w, h};
    SDL_FillRect(icon, &rect, SDL_MapRGB(icon->format, r, g, b));
  };
  fill(0, 0, 32, 32, 0x00, 0x55, 0xAA);
  fill(3, 5, 26, 22, 0xFF, 0xFF, 0xFF);
  fill(4, 6, 24, 20, 0x00, 0xAA, 0x00);
  fill(7, 19, 4, 4, 0xFF, 0xFF, 0xFF);   // station A
  fill(22, 12, 4, 4, 0xFF, 0xFF, 0xFF);  // station B
  fill(11, 15, 11, 2, 0xFF, 0xAA, 0x00);
  fill(3, 28, 26, 2, 0xFF, 0xFF, 0xFF);
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

struct WindowHost::State {
  SDL_Window* window = nullptr;
  // Through X11 the window's pictures go to the server as they change; elsewhere through SDL's
  // window surface.
  std::unique_ptr<XPresenter> x_presenter;
  std::optional<SurfacePresenter> presenter;
  std::optional<SquareTone> tone;
  SdlKeyDecoder keys;
  KeyFeeder feeder;
  PointerQueue pointer;
  std::optional<ScreenRotator> rotator;
  const Video* video = nullptr;  // the screen shown, for the cell under the mouse
  LatencyLog latency;
  std::uint64_t shown_generation = 0;
  bool present_due = true;
  bool closed = false;
  bool video_up = false;
  void* x_connection = nullptr;  // SDL's connection to the X server, where it draws through X11
  // The signals that end the process: caught by the host, not by SDL (which would turn SIGINT
  // and SIGTERM into a closed window and leave the others to end the process on the spot).
  std::optional<EndSignals> end_signals;

  void Release() {
    tone.reset();
    x_presenter.reset();
    presenter.reset();
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    SettleXErrors(x_connection);
    x_connection = nullptr;
    // The host is SDL's only user: shut all of it down, also what SDL started on its own.
    if (video_up) SDL_Quit();
    video_up = false;
    end_signals.reset();
  }

  std::uint64_t last_event_ms = 0;  // SDL's clock at the last event handled

  void Present(const Pc& pc);
  void Handle(const SDL_Event& event);
  // Handles every event SDL has.
  void Drain() {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event) != 0) {
      Handle(event);
      any = true;
    }
    if (any) last_event_ms = SDL_GetTicks64();
  }
  // Nothing came for a while on an X connection: the connection itself tells whether SDL has
  // anything to read, and SDL's pump runs only then. Until then SDL waits as it does on any
  // driver, so that what it does a while after an event (a change of focus settles 200 ms
  // later) still happens while nothing else comes.
  bool Quiet() const {
    return x_connection != nullptr && SDL_GetTicks64() - last_event_ms >= kQuietAfterMs;
  }
  void Point(PointerKind kind, int x, int y, bool anywhere);
};

WindowHost::WindowHost(int scale, std::optional<rotator::RotatorChoice> rotator)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.rotator.emplace(std::move(rotator));
  SDL_SetHint(SDL_HINT_APP_NAME, "BRELIX");
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "brelix");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ChooseVideoDriver();
  // Before SDL opens the display: SDL keeps the handler it finds and puts it back as it closes
  // the display, when errors for the window just destroyed can still arrive.
  KeepXErrorsFromEndingTheProgram();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("no display for a window: ") + SDL_GetError());
  }
  s.video_up = true;
  // SDL falls back on drivers that show nothing; a window there would be a program nobody sees.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    s.Release();
    throw std::runtime_error("no display for a window");
  }
  // Only once a display is there: while SDL tries to reach one (a remote display can take a
  // while to answer), an interrupt still ends the process at once, before the terminal takes over.
  s.end_signals.emplace();
  // Where X11 draws a window of a visual the host cannot send pictures to itself, SDL's window
  // surface is sent as it is (shared memory); the default there would draw it through OpenGL,
  // which on a desktop without a graphics driver costs a core's share.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // --scale asks for a size; larger than the desktop allows, it gets the largest that fits.
  scale = scale <= 0 ? FittingScale() : std::min(scale, FittingScale());
  s.window = SDL_CreateWindow("BRELIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (s.window != nullptr && driver == "x11") s.x_presenter = XPresenter::For(s.window);
  if (s.window == nullptr ||
      (s.x_presenter == nullptr && SDL_GetWindowSurface(s.window) == nullptr)) {
    const std::string error = SDL_GetError();
    s.Release();
    throw std::runtime_error("cannot open the window: " + error);
  }
  if (driver == "x11") s.x_connection = XConnectionOf(s.window);
  SDL_SetWindowMinimumSize(s.window, kWidth, kHeight);
  SetIcon(s.window);
  SDL_StartTextInput();
  if (s.x_presenter == nullptr) s.presenter.emplace();
  s.tone.emplace();
}

WindowHost::~WindowHost() {
  state_->Release();
}

void WindowHost::Finish(Pc& /*pc*/) {
  state_->Release();
}

int WindowHost::EndSignal() const {
  return EndSignals::Caught();
}

void WindowHost::Attach(Pc& pc) {
  pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  pc.keyboard.SetShiftStates(CurrentShiftStates());
}

void WindowHost::State::Present(const Pc& pc) {
  const bool changed = x_presenter != nullptr ? x_presenter->Present(window, pc.video, present_due)
                                              : presenter->Present(window, pc.video, present_due);
  shown_generation = pc.video.Generation();
  present_due = false;
  if (changed) latency.Presented();
}

// A click or a turn of the wheel at pixel (x, y) of the window goes to the pointer as the cell
// shown there; `anywhere`: the wheel, which counts also over the border. The window's size now
// places the screen, as the next paint will, also when a resize has not been painted yet.
void WindowHost::State::Point(PointerKind kind, int x, int y, bool anywhere) {
  if (video == nullptr) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int screen_height_px =
      video->IsGraphicsMode() ? FramePainter::kMaxHeight : Video::kTextRows * Video::kCellHeight;
  std::optional<FramePainter::ScreenPoint> point =
      FramePainter::ScreenPointAt(x, y, width, height, screen_height_px);
  if (!point && anywhere) point = FramePainter::ScreenPoint{0, 0};
  if (!point) return;
  if (const std::optional<CellPosition> cell = CellAtScreenPixel(*video, point->x_px, point->y_px))
    pointer.Add({kind, cell->column, cell->row});
}

// Handles one event: a key goes to the feeder, a closed window ends the program at the next step.
void WindowHost::State::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        present_due = true;
      }
      return;
    case SDL_KEYDOWN: {
      SdlKeyDecoder::HostAction action = SdlKeyDecoder::HostAction::None;
      const std::optional<Keystroke> key = keys.KeyDown(event.key, action);
      if (action == SdlKeyDecoder::HostAction::ToggleFullScreen) {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        present_due = true;
      }
      if (!key) return;
      if (rotator->Wants(*key)) {
        if (video != nullptr)
          rotator->TurnToShownAzimuth(DecodeCells(*video, video->RomFont8x16()));
        return;
      }
      feeder.Add(*key);
      latency.KeyArrived();
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      // A tap on a touch screen arrives as the left button too.
      if (event.button.button == SDL_BUTTON_LEFT) {
        Point(PointerKind::Press, event.button.x, event.button.y, false);
      }
      return;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const PointerKind kind = notches > 0 ? PointerKind::WheelUp : PointerKind::WheelDown;
      for (int i = 0; i < std::min(std::abs(notches), 8); ++i) Point(kind, x, y, true);
      return;
    }
    case SDL_TEXTINPUT: {
      const std::vector<Keystroke> typed = keys.Text(event.text.text);
      for (const Keystroke& key : typed) feeder.Add(key);
      if (!typed.empty()) latency.KeyArrived();
      return;
    }
    default:
      return;
  }
}

void WindowHost::Idle(Pc& pc) {
  State& s = *state_;
  if (s.closed || s.window == nullptr || EndSignals::Caught() != 0) {
    throw LeaveProgram{LeaveProgram::Reason::HostClosed};
  }

  // The generation counts every change of what the screen shows, the border colour with it.
  if (s.present_due || pc.video.Generation() != s.shown_generation) s.Present(pc);
  s.tone->Set(pc.timer.ToneOn(), pc.timer.ToneHz());
  if (const std::string news = s.rotator->TakeNews(); !news.empty()) {
    // In ASCII: a window manager that reads the title as Latin-1 shows it all the same.
    std::string title = "BRELIX - " + news;
    if (const std::size_t degree = title.find("\u00B0"); degree != std::string::npos) {
      title.replace(degree, std::string_view("\u00B0").size(), " degrees");
    }
    SDL_SetWindowTitle(s.window, title.c_str());
  }

  s.video = &pc.video;
  // A click is read from the screen once the program has taken every key before it.
  const bool program_waits = pc.keyboard.TakePolled();
  const auto feed = [&] {
    const bool clicked = s.pointer.Feed(
        pc.video, program_waits && s.feeder.Empty() && pc.keyboard.Pending() == 0, s.feeder);
    return s.feeder.Feed(pc.keyboard) || clicked;
  };
  // A quiet host looks at the connection only where it does not wait, as its wait tells.
  if (!s.Quiet()) s.Drain();
  // Keys waiting from a burst go in as the program makes room, without a sleep.
  const bool fed = feed();
  if (fed && s.Quiet() && XEventsWaiting(s.x_connection)) s.Drain();
  if (!fed && !s.closed) {
    // Asleep until the tick at which the waiting loop has something to do, or an event.
    const std::uint32_t seen_ticks = pc.timer.Ticks();
    const HostClockReading clock = ReadHostClock();
    pc.timer.SetTicks(clock.ticks_since_midnight);
    int sleep_ms = MsToSleep(clock, seen_ticks, pc.WakeTick());
    if (s.tone->DeviceOpen()) sleep_ms = std::min(sleep_ms, clock.ms_to_next_tick);
    bool woken = false;
    if (s.Quiet()) {
      woken = WaitForX(s.x_connection, sleep_ms);
    } else {
      SDL_Event event;
      woken = SDL_WaitEventTimeout(&event, sleep_ms) != 0;
      if (woken) {
        s.Handle(event);
        s.last_event_ms = SDL_GetTicks64();
      }
    }
    if (woken) {
      s.Drain();
      feed();
    }
  }
  pc.keyboard.SetShiftStates(CurrentShiftStates());
  pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  if (s.closed || EndSignals::Caught() != 0) throw LeaveProgram{LeaveProgram::Reason::HostClosed};
}

}  // namespace brelix::platform
