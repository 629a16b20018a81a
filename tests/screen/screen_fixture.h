// A fresh emulated PC in the graphics mode with the tests' scripted host letting one tick pass per
// idle step, for the tests of the text screen, the keyboard, the cursor and the clock.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "hosts/support/cell_decoder.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "program/screen/screen.h"
#include "tests/support/scripted_host.h"

namespace brelix::screen::test {

// Each idle step lets one tick pass; keys come at the ticks of host.keys_at, and a wait that
// never ends fails after 100000 idle steps instead of hanging.
inline brelix::test::ScriptedHost TickingHost() {
  brelix::test::ScriptedHost host({}, brelix::test::AfterLastKey::kLetTimePass);
  host.fail_after_idles = 100000;
  return host;
}

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() {
    pc.video.SetMode(static_cast<std::uint8_t>(platform::VideoMode::Graphics640x480));
    s.CapturedFont = pc.video.RomFont8x16();
  }

  // The cell's glyph lines as bytes, bit 7 the leftmost pixel, a bit set where the pixel has
  // the given colour index.
  std::array<std::uint8_t, 16> CellPattern(int column, int row, std::uint8_t colour) const {
    std::array<std::uint8_t, 16> lines{};
    for (int j = 0; j < 16; ++j) {
      for (int x = 0; x < 8; ++x) {
        if (pc.video.PixelAt(column * 8 + x, row * 16 + j) == colour) {
          lines[static_cast<std::size_t>(j)] |= static_cast<std::uint8_t>(0x80 >> x);
        }
      }
    }
    return lines;
  }

  std::array<std::uint8_t, 16> Glyph(std::uint8_t character) const {
    std::array<std::uint8_t, 16> lines{};
    for (std::size_t j = 0; j < 16; ++j) lines[j] = s.CapturedFont[character * 16u + j];
    return lines;
  }

  // True when the cell shows the glyph in colour 15 on colour 0 and nothing else.
  bool ShowsPlain(int column, int row, const std::array<std::uint8_t, 16>& lines) const {
    std::array<std::uint8_t, 16> clear{};
    for (std::size_t j = 0; j < 16; ++j) clear[j] = static_cast<std::uint8_t>(~lines[j]);
    return CellPattern(column, row, 15) == lines && CellPattern(column, row, 0) == clear;
  }

  platform::DecodedScreen Decoded() const {
    return platform::DecodeCells(pc.video, s.CapturedFont);
  }
  platform::DecodedCell Cell(int column, int row) const { return Decoded().at(column, row); }

  // The characters the cells show, as the cell decoder reads them over any background.
  std::string Shown(int column, int row, int count) const {
    const platform::DecodedScreen screen = Decoded();
    std::string text;
    for (int i = 0; i < count; ++i) {
      text.push_back(static_cast<char>(screen.at(column + i, row).character));
    }
    return text;
  }

  brelix::test::ScriptedHost host = TickingHost();
  platform::Pc pc{host};
  Screen s{pc};
};

}  // namespace brelix::screen::test
