// The program's keys for fuzz bytes, one key a byte.
#pragma once

#include <array>

#include "platform/bios_keyboard.h"
#include "tests/support/keys.h"

namespace brelix::fuzz {

namespace key = test::key;

// The program's keys for fuzz bytes: half the byte values are the command and editing keys
// (Alt-X left out, so that a run does not end early), the rest characters.
inline platform::Keystroke KeyFromByte(unsigned char b) {
  using platform::Scan;
  static const std::array<platform::Keystroke, 32> commands = {
      key::Enter,
      key::Tab,
      key::Extended(Scan::ShiftTab),
      key::Extended(Scan::CtrlTab),
      key::Extended(Scan::Up),
      key::Extended(Scan::Down),
      key::Extended(Scan::Left),
      key::Extended(Scan::Right),
      key::Extended(Scan::Home),
      key::Extended(Scan::End),
      key::Extended(Scan::Ins),
      key::Extended(Scan::Del),
      key::Backspace,
      key::Esc,
      key::Extended(Scan::F1),
      key::Extended(Scan::F3),
      key::Extended(Scan::F5),
      key::Extended(Scan::F7),
      key::Extended(Scan::F9),
      key::Extended(Scan::F11),
      key::Extended(Scan::F12),
      key::Extended(Scan::AltF11),
      key::Extended(Scan::AltF12),
      key::Extended(Scan::PgUp),
      key::Extended(Scan::PgDn),
      key::Extended(Scan::F2),
      key::Extended(Scan::F10),
      key::Space,
      key::Colon,
      key::FullStop,
      key::Comma,
      key::LetterS,
  };
  if (b < 2 * commands.size()) return commands[b % commands.size()];
  if (b < 104) return key::Letter(static_cast<char>('0' + (b - 64) % 10));
  if (b < 208) return key::Letter(static_cast<char>('A' + (b - 104) % 26));
  if (b < 234) return key::Letter(static_cast<char>('a' + (b - 208) % 26));
  return key::Letter(static_cast<char>(0x20 + (b - 234)));
}

}  // namespace brelix::fuzz
