// The parts of the browser host that are plain C++: the page's keys as BIOS keystrokes and shift
// states, and the canvas kept equal to the headless host's picture by partial updates.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hosts/support/screen_picture.h"
#include "hosts/web/canvas_painter.h"
#include "hosts/web/web_keys.h"
#include "platform/bios_keyboard.h"

namespace brelix::platform::web {
namespace {

struct KeyCase {
  BrowserKey key;
  std::optional<Keystroke> stroke;
};

TEST(WebKeys, AsTheWindowHostMapsThem) {
  auto k = [](std::string_view code, std::string_view key) { return BrowserKey{code, key}; };
  auto shifted = [&](std::string_view code, std::string_view key) {
    BrowserKey b = k(code, key);
    b.shift = true;
    return b;
  };
  auto alt = [&](std::string_view code, std::string_view key) {
    BrowserKey b = k(code, key);
    b.left_alt = true;
    return b;
  };
  BrowserKey alt_graph_e = k("KeyE", "\u20AC");  // AltGr-E types the euro sign, not in CP437
  alt_graph_e.ctrl = alt_graph_e.left_alt = false;
  alt_graph_e.alt_graph = true;
  BrowserKey alt_graph_q = k("KeyQ", "@");  // a German layout's AltGr-Q, reported with Ctrl
  alt_graph_q.ctrl = alt_graph_q.alt_graph = true;
  BrowserKey meta_r = k("KeyR", "r");
  meta_r.meta = true;
  const KeyCase cases[] = {
      // The function keys that a browser would take for itself reach BRELIX.
      {k("F1", "F1"), Keystroke{0x00, 0x3B}},
      {k("F3", "F3"), Keystroke{0x00, 0x3D}},
      {k("F5", "F5"), Keystroke{0x00, 0x3F}},
      {k("F7", "F7"), Keystroke{0x00, 0x41}},
      {k("F11", "F11"), Keystroke{0x00, 0x85}},
      {k("F12", "F12"), Keystroke{0x00, 0x86}},
      {alt("F11", "F11"), Keystroke{0x00, 0x8B}},
      {alt("F12", "F12"), Keystroke{0x00, 0x8C}},
      {alt("KeyX", "x"), Keystroke{0x00, 0x2D}},
      {alt("KeyX", "\u2248"), Keystroke{0x00, 0x2D}},  // macOS Option-X gives ≈
      {k("ArrowUp", "ArrowUp"), Keystroke{0xE0, 0x48}},
      {k("Numpad8", "ArrowUp"), Keystroke{0x00, 0x48}},  // Num Lock off
      {k("Numpad8", "8"), Keystroke{'8', 0x09}},         // Num Lock on: the digit
      {k("NumpadEnter", "Enter"), Keystroke{0x0D, 0xE0}},
      {k("Enter", "Enter"), Keystroke{0x0D, 0x1C}},
      {shifted("Tab", "Tab"), Keystroke{0x00, 0x0F}},
      {k("Backspace", "Backspace"), Keystroke{0x08, 0x0E}},
      // Characters come from the layout: a French keyboard's A key types 'q' where a US one has
      // Q, and the scan code is that of the US key typing it.
      {k("KeyA", "q"), Keystroke{'q', 0x10}},
      {shifted("Semicolon", ":"), Keystroke{':', 0x27}},
      {k("Space", " "), Keystroke{' ', 0x39}},
      {k("KeyE", "\u00E9"), Keystroke{0x82, 0x00}},
      {alt_graph_q, Keystroke{'@', 0x03}},
      {alt_graph_e, std::nullopt},
      // Keys that type nothing give no keystroke; nor does anything with Command or Windows.
      {k("ShiftRight", "Shift"), std::nullopt},
      {k("KeyA", "Dead"), std::nullopt},
      {meta_r, std::nullopt},
      {alt("Enter", "Enter"), std::nullopt},  // the page's full screen
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.key.code) + " " + std::string(c.key.key));
    const std::optional<Keystroke> stroke = KeystrokeOf(c.key);
    ASSERT_EQ(stroke.has_value(), c.stroke.has_value());
    if (stroke) {
      EXPECT_EQ(stroke->character, c.stroke->character);
      EXPECT_EQ(stroke->scan, c.stroke->scan);
    }
  }
}

TEST(WebKeys, ShiftStatesOfTheHeldKeys) {
  EXPECT_EQ(ShiftStatesOf(held::kShiftRight).flags, 0x01);  // what the help pages look for
  EXPECT_EQ(ShiftStatesOf(held::kShiftLeft).flags, 0x02);
  const ShiftStates right_alt = ShiftStatesOf(held::kAltRight | held::kControlLeft);
  EXPECT_EQ(right_alt.flags, 0x0C);
  EXPECT_EQ(right_alt.extended, 0x09);
  EXPECT_EQ(ShiftStatesOf(held::kNumLock | held::kCapsLock).flags, 0x60);
}

// The canvas as the page holds it: every update's rectangle put in place.
class PageCanvas {
 public:
  void Apply(const CanvasUpdate& u) {
    if (u.width_px != width_ || u.height_px != height_) {
      width_ = u.width_px;
      height_ = u.height_px;
      pixels_.assign(static_cast<std::size_t>(width_ * height_), textmode::Rgb{1, 2, 3});
    }
    for (int y = 0; y < u.h; ++y) {
      for (int x = 0; x < u.w; ++x) {
        const std::size_t at = static_cast<std::size_t>((y * u.w + x) * 4);
        pixels_[static_cast<std::size_t>((u.y + y) * width_ + u.x + x)] =
            textmode::Rgb{u.rgba[at], u.rgba[at + 1], u.rgba[at + 2]};
      }
    }
  }
  ::testing::AssertionResult Equals(const ScreenPicture& picture) const {
    if (picture.width_px() != width_ || picture.height_px() != height_) {
      return ::testing::AssertionFailure() << "size " << width_ << "x" << height_;
    }
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (!(pixels_[static_cast<std::size_t>(y * width_ + x)] == picture.Line(y)[x])) {
          return ::testing::AssertionFailure() << "pixel " << x << "," << y;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<textmode::Rgb> pixels_;
};

TEST(CanvasPainter, PartialUpdatesKeepTheCanvasEqualToThePicture) {
  Video video;
  CanvasPainter painter;
  PageCanvas canvas;
  std::mt19937 random(15);
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    canvas.Apply(painter.Paint(video));
    EXPECT_TRUE(canvas.Equals(PictureOf(video, CanvasPainter::kBorderPx)));
  };
  check("text mode at start");
  video.SetMode(0x12);
  check("mode 12h");
  for (int i = 0; i < 40; ++i) {
    const int column = static_cast<int>(random() % 70);
    const int row = static_cast<int>(random() % 30);
    const auto attribute = static_cast<std::uint8_t>(random() % 256);
    video.WriteString(column, row, attribute, "BRELIX 12:34:56");
    check("text drawn");
  }
  const CanvasUpdate& nothing = painter.Paint(video);
  EXPECT_EQ(nothing.w, 0) << "an unchanged screen sends nothing";
  video.WriteString(3, 5, 0x0E, "x");
  const CanvasUpdate& one_row = painter.Paint(video);
  EXPECT_LE(one_row.h, 16) << "one cell changed: no more than its pixel lines go";
  EXPECT_EQ(one_row.w, 8) << "and no more than its columns";
  canvas.Apply(one_row);
  video.SetPaletteRegister(1, 0x26);
  check("palette changed");
  video.SetOverscan(0x01);
  check("border changed");
  video.ScrollUpFill(4, 10, 10, 40, 20);
  check("window filled");
  video.SetMode(0x03);
  video.WriteString(0, 0, 0x1F, "back in the text mode");
  check("text mode again");
}

}  // namespace
}  // namespace brelix::platform::web
