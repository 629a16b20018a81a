// The state of the text screen and the keyboard as the program sees them, on the emulated PC.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace brelix::screen {

struct Screen {
  explicit Screen(platform::Pc& machine) : pc(machine) {}

  platform::Pc& pc;

  // The text screen on the 640x480 graphics surface.
  std::uint8_t TextAttribute = 0x0F;  // bit 7 exclusive-or drawing, bits 0..3 the colour
  platform::Font8x16 CapturedFont{};  // the adapter's 8x16 font, copied at start-up

  // Keyboard, cursor and clock.
  std::uint8_t LastScanCode = 0;
  bool InsertMode = false;  // the line editor's mode; selects the cursor shape
  bool CursorShown = false;
  char SavedCell = ' ';
  std::uint16_t LastTick = 0;
  std::uint16_t BlinkPhase = 0;
};

// Attributes by role.
namespace attr {
inline constexpr std::uint8_t Text = 0x0F;      // white on colour 0: labels, list entries
inline constexpr std::uint8_t Emphasis = 0x0D;  // orange on colour 0: names, the pick, help keys
inline constexpr std::uint8_t Heading = 0x0A;   // light green on colour 0
inline constexpr std::uint8_t HighlightedLabel = 0x8C;  // orange on blue, span cleared first
inline constexpr std::uint8_t Clock = 0x8E;             // white on blue, span cleared first
inline constexpr std::uint8_t SavedNotice = 0x9D;       // white on green, span cleared first
inline constexpr std::uint8_t Banner = 0x9C;            // orange over blue
inline constexpr std::uint8_t Title = 0x9E;             // white over blue
}  // namespace attr

}  // namespace brelix::screen
