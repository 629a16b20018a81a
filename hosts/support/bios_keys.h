// The keystrokes the PC keyboard BIOS gives for the keys of a host's keyboard: one table that
// every host uses, so that a key means the same in the window, the terminal and a key script.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bios_keyboard.h"

namespace brelix::platform {

// The keys that are known by their scan code rather than by the character they type.
enum class HostKey {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // The separate cursor block of the enhanced keyboard (character 0xE0).
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,
  // The same keys on the numeric keypad with Num Lock off (character 0).
  PadHome,
  PadUp,
  PadPgUp,
  PadLeft,
  PadRight,
  PadEnd,
  PadDown,
  PadPgDn,
  PadIns,
  PadDel,
  Enter,
  PadEnter,
  Esc,
  Backspace,
  Tab,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The BIOS keystroke for a key with the modifiers held; none where the BIOS gives none.
std::optional<Keystroke> BiosKeystroke(HostKey key, Modifiers mods);

// The BIOS keystroke for a typed character of code page 437: the character with the scan code
// of the key that types it on a US keyboard (0 for characters that no such key types).
Keystroke BiosKeystrokeForCharacter(std::uint8_t character);

// The keystroke for a character typed as text (a window's text input, a terminal's wide
// character): its code page 437 code with the scan code as above. None for a character the code
// page lacks and for control characters and their glyphs, which no key types as text.
std::optional<Keystroke> BiosKeystrokeForTypedCharacter(char32_t character);

// A letter, a digit or another key of the typing block pressed with Alt (character 0 and the
// key's scan code), or with Ctrl (a letter gives the control character 0x01..0x1A). `ascii` is
// the key's unshifted character, e.g. 'x' for Alt-X.
std::optional<Keystroke> BiosAltKeystroke(char ascii);
std::optional<Keystroke> BiosCtrlKeystroke(char ascii);

}  // namespace brelix::platform
