// Turns the browser's key events into PC keystrokes, as the window host turns SDL's: the keys
// known by their place (KeyboardEvent.code) come from the BIOS key table, the characters from
// the text the keyboard layout gives (KeyboardEvent.key).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bios_keyboard.h"

namespace brelix::platform::web {

// A keydown as the page reports it.
struct BrowserKey {
  std::string_view code;  // the physical key: "F5", "KeyX", "Numpad7", "ArrowUp"
  std::string_view key;   // what it means in the layout: "F5", "x", "X", "é", "Home", "Dead"
  bool shift = false;
  bool ctrl = false;
  bool left_alt = false;   // Alt, but not AltGr, which types characters on many layouts
  bool alt_graph = false;  // AltGr (some browsers report it as Ctrl with Alt)
  bool meta = false;       // the Command or Windows key: the browser's or the desktop's own
};

// The keystroke a keydown gives, if any.
std::optional<Keystroke> KeystrokeOf(const BrowserKey& key);

// The modifier keys held, one bit each, as the page tracks them by KeyboardEvent.code, and the
// lock states from KeyboardEvent.getModifierState.
namespace held {
inline constexpr std::uint32_t kShiftLeft = 1u << 0;
inline constexpr std::uint32_t kShiftRight = 1u << 1;
inline constexpr std::uint32_t kControlLeft = 1u << 2;
inline constexpr std::uint32_t kControlRight = 1u << 3;
inline constexpr std::uint32_t kAltLeft = 1u << 4;
inline constexpr std::uint32_t kAltRight = 1u << 5;
inline constexpr std::uint32_t kScrollLock = 1u << 6;
inline constexpr std::uint32_t kNumLock = 1u << 7;
inline constexpr std::uint32_t kCapsLock = 1u << 8;
}  // namespace held

// INT 16h AH=12h for the keys held.
ShiftStates ShiftStatesOf(std::uint32_t held_bits);

}  // namespace brelix::platform::web
