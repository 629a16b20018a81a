// The browser host's idle step and its calls into the page (hosts/web/web_page.js).
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/support/host_clock.h"
#include "hosts/support/screen_dump.h"
#include "hosts/web/web_keys.h"
#include "platform/pc.h"

namespace brelix::platform::web {
namespace {

constexpr int kKeyTextBytes = 64;

// clang-format off
// The picture's size, the rectangle of it that changed (its RGBA pixels and place), the border
// colour and the screen's text (null when it is as before). The pixels are read in place.
EM_JS(void, PagePresent, (int width_px, int height_px, const std::uint8_t* rgba, int x, int y,
                          int w, int h, int border_rgb, const char* screen_text), {
  Module.brelixPage.present(width_px, height_px, new Uint8ClampedArray(HEAPU8.buffer, rgba,
                            w * h * 4), x, y, w, h, border_rgb,
                            screen_text ? UTF8ToString(screen_text) : null);
});

// The oldest keydown the page has queued: its code and key values into the buffers, and its
// modifiers as the result (bit 0 Shift, 1 Ctrl, 2 left Alt, 3 AltGr, 4 Meta); -1 when none.
EM_JS(int, PageNextKey, (char* code, char* key, int bytes), {
  return Module.brelixPage.nextKey(code, key, bytes);
});

// The oldest tap, click or turn of the wheel the page has queued: its place on the picture in
// its pixels into x and y, and its kind as the result (0 a press, 1 the wheel up, 2 down); -1
// when none.
EM_JS(int, PageNextPointer, (int* x, int* y), {
  return Module.brelixPage.nextPointer(x, y);
});

EM_JS(std::uint32_t, PageHeldKeys, (), { return Module.brelixPage.held(); });
EM_JS(void, PageTone, (bool on, double hz), { Module.brelixPage.tone(on, hz); });
// For tests: keys not yet taken by the program, and whether it waits for one.
EM_JS(void, PageKeyState, (int pending, bool waiting), {
  Module.brelixPage.keysPending = pending;
  Module.brelixPage.waitingForKey = waiting;
});

// Returns after `ms` or at the next key, tap or shift key let go, whichever comes first.
EM_ASYNC_JS(void, PageWait, (int ms), { await Module.brelixPage.wait(ms); });

// Puts the program's directory into the browser's storage; 0 when the browser refuses.
EM_ASYNC_JS(int, PageStore, (), { return await Module.brelixPage.store(); });

EM_JS(void, PageEnded, (int status), { Module.brelixPage.ended(status); });
// clang-format on

}  // namespace

void WebHost::Attach(Pc& pc) {
  pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  pc.keyboard.SetShiftStates(ShiftStatesOf(PageHeldKeys()));
  pc.dos.SetStoreStep([] { return PageStore() != 0; });
}

void WebHost::Present(const Pc& pc) {
  const CanvasUpdate& update = painter_.Paint(pc.video);
  const int border_rgb =
      (update.border.red << 16) | (update.border.green << 8) | update.border.blue;
  // The text only from the cells written since, and only when it reads differently.
  DecodeChangedCells(pc.video, pc.video.RomFont8x16(), shown_generation_, decoded_,
                     &decoded_cells_);
  bool text_changed = false;
  if (!decoded_cells_.empty()) {
    std::string text = JoinRows(TextDump(decoded_));
    text_changed = text != shown_text_;
    if (text_changed) shown_text_ = std::move(text);
  }
  PagePresent(update.width_px, update.height_px, update.rgba.data(), update.x, update.y, update.w,
              update.h, border_rgb, text_changed ? shown_text_.c_str() : nullptr);
  shown_generation_ = pc.video.Generation();
  presented_ = true;
}

void WebHost::TakeKeys() {
  std::array<char, kKeyTextBytes> code{};
  std::array<char, kKeyTextBytes> key{};
  for (;;) {
    const int mods = PageNextKey(code.data(), key.data(), kKeyTextBytes);
    if (mods < 0) return;
    const BrowserKey pressed{code.data(),     key.data(),      (mods & 1) != 0, (mods & 2) != 0,
                             (mods & 4) != 0, (mods & 8) != 0, (mods & 16) != 0};
    if (const std::optional<Keystroke> stroke = KeystrokeOf(pressed)) feeder_.Add(*stroke);
  }
}

void WebHost::TakePointer(const Video& video) {
  int x = 0, y = 0;
  for (;;) {
    const int kind = PageNextPointer(&x, &y);
    if (kind < 0) return;
    const std::optional<CellPosition> cell =
        CellAtScreenPixel(video, x - CanvasPainter::kBorderPx, y - CanvasPainter::kBorderPx);
    if (!cell || kind > 2) continue;
    pointer_.Add({static_cast<PointerKind>(kind), cell->column, cell->row});
  }
}

void WebHost::Idle(Pc& pc) {
  // The generation counts every change of what the screen shows, the border colour with it.
  if (!presented_ || pc.video.Generation() != shown_generation_) Present(pc);
  PageTone(pc.timer.ToneOn(), pc.timer.ToneHz());

  // Whether the program found the keyboard empty since the last step: then it waits for a key.
  const bool polled = pc.keyboard.TakePolled();
  const auto report = [&] {
    const int pending = static_cast<int>(pc.keyboard.Pending()) + (feeder_.Empty() ? 0 : 1) +
                        (pointer_.Empty() ? 0 : 1);
    PageKeyState(pending, pending == 0 && polled);
  };
  // A tap is read from the screen once the program has taken every key before it.
  const auto feed = [&] {
    const bool tapped =
        pointer_.Feed(pc.video, polled && feeder_.Empty() && pc.keyboard.Pending() == 0, feeder_);
    return feeder_.Feed(pc.keyboard) || tapped;
  };
  TakeKeys();
  TakePointer(pc.video);
  // Keys waiting from a burst go in as the program makes room, without a wait.
  if (!feed()) {
    report();
    const std::uint32_t seen_ticks = pc.timer.Ticks();
    const HostClockReading clock = ReadHostClock();
    pc.timer.SetTicks(clock.ticks_since_midnight);
    PageWait(MsToSleep(clock, seen_ticks, pc.WakeTick()));
    TakeKeys();
    TakePointer(pc.video);
    feed();
  }
  pc.keyboard.SetShiftStates(ShiftStatesOf(PageHeldKeys()));
  pc.timer.SetTicks(ReadHostClock().ticks_since_midnight);
  report();
}

void WebHost::Finish(Pc& pc) {
  PageTone(false, 0.0);
  Present(pc);
  pc.dos.StoreFiles();
}

void WebHost::ShowEnded(int status) {
  PageEnded(status);
}

}  // namespace brelix::platform::web
