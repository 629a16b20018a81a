// The one key table of the tests: each key as the PC keyboard BIOS gives it, character and scan
// code, so that no test spells a key in hex. tests/hosts/key_table_test checks it against the
// table every host uses (hosts/support/bios_keys.h).
#pragma once

#include <cstdint>

#include "hosts/support/bios_keys.h"
#include "platform/bios_keyboard.h"

namespace brelix::test::key {

using platform::Keystroke;
using platform::Scan;

// A key known by its scan code: a function key, an Alt or Ctrl combination, or a cursor key on
// the numeric keypad (character 0).
constexpr Keystroke Extended(Scan scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}
// A key of the separate cursor block of the enhanced keyboard (character 0xE0).
constexpr Keystroke CursorBlock(Scan scan) {
  return {0xE0, static_cast<std::uint8_t>(scan)};
}
// A typed character without a scan code, as a key that types it on no keyboard arrives.
constexpr Keystroke Letter(char c) {
  return {static_cast<std::uint8_t>(c), 0};
}

// The key that types `c` on a US keyboard, with its scan code (0 for a character no key types).
inline Keystroke Typed(char c) {
  return platform::BiosKeystrokeForCharacter(static_cast<std::uint8_t>(c));
}

// The keys that type a character, with the scan code of their key on a US keyboard.
inline constexpr Keystroke Enter{0x0D, 0x1C};
inline constexpr Keystroke Esc{0x1B, 0x01};
inline constexpr Keystroke Backspace{0x08, 0x0E};
inline constexpr Keystroke Tab{0x09, 0x0F};
inline constexpr Keystroke Space{' ', 0x39};
inline constexpr Keystroke Colon{':', 0x27};
inline constexpr Keystroke FullStop{'.', 0x34};
inline constexpr Keystroke Comma{',', 0x33};
inline constexpr Keystroke LetterS{'s', 0x1F};   // the picker's sort, the help pages' save
inline constexpr Keystroke CapitalS{'S', 0x1F};  // the same with Shift

inline constexpr Keystroke Up = CursorBlock(Scan::Up), Down = CursorBlock(Scan::Down),
                           Left = CursorBlock(Scan::Left), Right = CursorBlock(Scan::Right),
                           Home = CursorBlock(Scan::Home), End = CursorBlock(Scan::End),
                           PgUp = CursorBlock(Scan::PgUp), PgDn = CursorBlock(Scan::PgDn);
inline constexpr Keystroke F1 = Extended(Scan::F1), F11 = Extended(Scan::F11),
                           F12 = Extended(Scan::F12);

}  // namespace brelix::test::key
