// The window's pictures: every pixel through the palette, also when a frame is painted over the
// last one and only the lines whose video memory changed are converted again.
#include <gtest/gtest.h>

#ifdef BRELIX_HAVE_WINDOW

#include "platform/host_support/colours.h"
#include "platform/host_window/frame_painter.h"
#include "platform/pc/video.h"

namespace brelix::platform {
namespace {

std::uint32_t Argb(std::uint8_t ega) {
  const Rgb c = EgaToRgb(ega);
  return 0xFF000000u | (static_cast<std::uint32_t>(c.red) << 16) |
         (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

// The number of pixels of `frame` that differ from the screen as the adapter shows it.
int WrongPixels(const Video& video, const Frame& frame) {
  int wrong = 0;
  for (int y = 0; y < Frame::kMaxHeight; ++y) {
    for (int x = 0; x < Frame::kWidth; ++x) {
      const std::uint32_t want = Argb(video.PaletteRegister(video.PixelAt(x, y)));
      if (frame.pixels[static_cast<std::size_t>(y * Frame::kWidth + x)] != want) ++wrong;
    }
  }
  return wrong;
}

TEST(FramePainter, GraphicsFramesFollowEveryChangeOfMemoryAndPalette) {
  Video video;
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Graphics640x480));
  Frame frame;
  video.ScrollUpFill(1, 0, 0, 79, 29);
  video.WriteString(16, 1, 0x0F, "PATH LOSS CALCULATOR");
  PaintFrame(video, frame);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(WrongPixels(video, frame), 0);

  // One cell changed: painted over the last frame, the picture is right everywhere.
  video.WriteString(70, 29, 0x8E, " 9:05:03");
  video.WriteAllPlanes(29 * 1280 + 13 * 80 + 45, 0xFF);  // an underline cursor
  PaintFrame(video, frame);
  EXPECT_EQ(WrongPixels(video, frame), 0);

  // A palette change recolours lines whose memory did not change.
  video.SetPaletteRegister(1, 0x11);
  video.SetPaletteRegister(0, 0x02);
  PaintFrame(video, frame);
  EXPECT_EQ(WrongPixels(video, frame), 0);

  video.SetOverscan(0x11);
  PaintFrame(video, frame);
  EXPECT_EQ(frame.border, Argb(0x11));
}

TEST(FramePainter, TextModeCellsInTheirAttributesColours) {
  Video video;
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Text80x25));
  video.WriteString(26, 6, 0x1E, "Needs DOS 4.0 or later  ");
  Frame frame;
  PaintFrame(video, frame);
  EXPECT_EQ(frame.height, 400);
  const auto& font = video.RomFont8x16();
  for (int j = 0; j < 16; ++j) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = (font['N' * 16 + j] & (0x80 >> bit)) != 0;
      const std::uint32_t want = Argb(video.PaletteRegister(set ? 0x0E : 0x01));
      EXPECT_EQ(frame.pixels[static_cast<std::size_t>((6 * 16 + j) * 640 + 26 * 8 + bit)], want)
          << "line " << j << " pixel " << bit;
    }
  }
  // Back to graphics: the whole frame is converted again.
  video.SetMode(static_cast<std::uint8_t>(VideoMode::Graphics640x480));
  PaintFrame(video, frame);
  EXPECT_EQ(WrongPixels(video, frame), 0);
}

}  // namespace
}  // namespace brelix::platform

#endif  // BRELIX_HAVE_WINDOW
