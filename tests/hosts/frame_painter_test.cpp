// The window's pictures: every pixel through the palette, also when a frame is painted over the
// last one and only what changed in video memory is painted again, at a scale and on a border.
#include <gtest/gtest.h>

#ifdef BRELIX_HAVE_WINDOW

#include <optional>
#include <vector>

#include "hosts/support/colours.h"
#include "hosts/window/frame_painter.h"
#include "platform/video.h"

namespace brelix::platform {
namespace {

std::uint32_t Argb(std::uint8_t ega) {
  const textmode::Rgb c = textmode::EgaToRgb(ega);
  return 0xFF000000u | (static_cast<std::uint32_t>(c.red) << 16) |
         (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

// A 32-bit picture of the screen at `scale` with `margin` pixels of border around it, as the
// window's surface would be.
struct Picture {
  int screen_height, scale, margin, width, height;
  std::vector<std::uint32_t> pixels;
  FramePainter painter;

  explicit Picture(int screen_lines, int picture_scale = 1, int border = 0)
      : screen_height(screen_lines),
        scale(picture_scale),
        margin(border),
        width(640 * scale + 2 * margin),
        height(screen_lines * scale + 2 * margin),
        pixels(static_cast<std::size_t>(width * height), 0) {}

  const std::vector<PaintedRect>& Paint(const Video& video) {
    PaintTarget target;
    target.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
    target.pitch = width * 4;
    target.width = width;
    target.height = height;
    target.map = [](std::uint32_t rgb) { return 0xFF000000u | rgb; };
    return painter.Paint(video, target, false);
  }
  // The pixel at (x, y) of the picture, or of the screen in it.
  std::uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
  std::uint32_t ScreenPixel(int x, int y) const {
    return Pixel(margin + x * scale, margin + y * scale);
  }
};

// The number of pixels of `picture` that differ from the screen as the adapter shows it, each
// screen pixel checked at every one of its scaled copies.
int WrongPixels(const Video& video, const Picture& picture) {
  int wrong = 0;
  for (int y = 0; y < picture.screen_height * picture.scale; ++y) {
    for (int x = 0; x < 640 * picture.scale; ++x) {
      const std::uint32_t want =
          Argb(video.PaletteRegister(video.PixelAt(x / picture.scale, y / picture.scale)));
      if (picture.Pixel(picture.margin + x, picture.margin + y) != want) ++wrong;
    }
  }
  return wrong;
}

// The mouse's pixel of the window as a pixel of the screen, the way a paint places the screen.
TEST(FramePainter, AWindowPixelIsTheScreenPixelPaintedThere) {
  struct Case {
    int x, y, width, height, screen_height;
    std::optional<FramePainter::ScreenPoint> point;
  } cases[] = {
      {0, 0, 640, 480, 480, FramePainter::ScreenPoint{0, 0}},
      {639, 479, 640, 480, 480, FramePainter::ScreenPoint{639, 479}},
      {130, 110, 900, 700, 480, FramePainter::ScreenPoint{0, 0}},  // centred in a border
      {129, 300, 900, 700, 480, std::nullopt},
      {770, 300, 900, 700, 480, std::nullopt},
      {100, 100, 1300, 1000, 480, FramePainter::ScreenPoint{45, 40}},  // scale 2 from (10, 20)
      {11, 21, 1300, 1000, 480, FramePainter::ScreenPoint{0, 0}},
      {0, 39, 640, 480, 400, std::nullopt},  // the text mode's 400 lines, 40 lines of border
      {0, 40, 640, 480, 400, FramePainter::ScreenPoint{0, 0}},
      {5, 5, 320, 240, 480, FramePainter::ScreenPoint{165, 125}},  // smaller: the middle at 1
  };
  for (const Case& c : cases) {
    const auto point = FramePainter::ScreenPointAt(c.x, c.y, c.width, c.height, c.screen_height);
    ASSERT_EQ(point.has_value(), c.point.has_value()) << c.x << "," << c.y << " in " << c.width;
    if (point) {
      EXPECT_EQ(point->x_px, c.point->x_px) << c.x << "," << c.y << " in " << c.width;
      EXPECT_EQ(point->y_px, c.point->y_px) << c.x << "," << c.y << " in " << c.width;
    }
  }
}

TEST(FramePainter, GraphicsFramesFollowEveryChangeOfMemoryAndPalette) {
  Video video;
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Graphics640x480));
  Picture picture(480, 1, 8);
  video.ScrollUpFill(1, 0, 0, 79, 29);
  video.WriteString(16, 1, 0x0F, "PATH LOSS CALCULATOR");
  picture.Paint(video);
  EXPECT_EQ(WrongPixels(video, picture), 0);

  // One cell changed: painted over the last frame, the picture is right everywhere.
  video.WriteString(70, 29, 0x8E, " 9:05:03");
  video.WriteAllPlanes(29 * 1280 + 13 * 80 + 45, 0xFF);  // an underline cursor
  picture.Paint(video);
  EXPECT_EQ(WrongPixels(video, picture), 0);

  // A palette change recolours lines whose memory did not change.
  video.SetPaletteRegister(1, 0x11);
  video.SetPaletteRegister(0, 0x02);
  picture.Paint(video);
  EXPECT_EQ(WrongPixels(video, picture), 0);

  video.SetOverscan(0x11);
  picture.Paint(video);
  EXPECT_EQ(picture.Pixel(0, 0), Argb(0x11));
  EXPECT_EQ(picture.Pixel(picture.width - 1, picture.height - 1), Argb(0x11));
  EXPECT_EQ(WrongPixels(video, picture), 0);
}

TEST(FramePainter, PaintsOnlyWhatChangedAtItsScale) {
  Video video;
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Graphics640x480));
  Picture picture(480, 2, 5);
  video.ScrollUpFill(1, 0, 0, 79, 29);
  picture.Paint(video);
  EXPECT_TRUE(picture.Paint(video).empty()) << "nothing changed, yet something was painted";

  video.WriteString(10, 3, 0x0E, "A");
  const std::vector<PaintedRect> rects = picture.Paint(video);
  ASSERT_EQ(rects.size(), 1u);
  // The cell at column 10, row 3 and no more: 8 x 16 screen pixels at twice the size.
  EXPECT_EQ(rects[0].x, 5 + 10 * 8 * 2);
  EXPECT_EQ(rects[0].y, 5 + 3 * 16 * 2);
  EXPECT_EQ(rects[0].w, 8 * 2);
  EXPECT_EQ(rects[0].h, 16 * 2);
  EXPECT_EQ(WrongPixels(video, picture), 0);

  // Written again as it stands (a clock that did not change): nothing is painted.
  video.WriteString(10, 3, 0x0E, "A");
  EXPECT_TRUE(picture.Paint(video).empty()) << "a cell written with its own pixels was painted";
  // A mode set clears the planes without writing a cell; the picture follows all the same.
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Graphics640x480));
  picture.Paint(video);
  EXPECT_EQ(WrongPixels(video, picture), 0);
}

TEST(FramePainter, TextModeCellsInTheirAttributesColours) {
  Video video;
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Text80x25));
  video.WriteString(26, 6, 0x1E, "Needs DOS 4.0 or later  ");
  Picture text(400);
  text.Paint(video);
  const auto& font = video.RomFont8x16();
  for (int j = 0; j < 16; ++j) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = (font['N' * 16 + j] & (0x80 >> bit)) != 0;
      const std::uint32_t want = Argb(video.PaletteRegister(set ? 0x0E : 0x01));
      EXPECT_EQ(text.ScreenPixel(26 * 8 + bit, 6 * 16 + j), want)
          << "line " << j << " pixel " << bit;
    }
  }
  // A changed cell is painted over the last frame.
  video.WriteString(26, 6, 0x1E, "X");
  text.Paint(video);
  EXPECT_EQ(text.ScreenPixel(26 * 8 + 1, 6 * 16 + 2), Argb(video.PaletteRegister(0x0E)))
      << "the X's top left stroke";
  // Back to graphics: the whole frame is painted again.
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Graphics640x480));
  Picture graphics(480);
  graphics.painter = text.painter;
  graphics.Paint(video);
  EXPECT_EQ(WrongPixels(video, graphics), 0);
}

}  // namespace
}  // namespace brelix::platform

#endif  // BRELIX_HAVE_WINDOW
