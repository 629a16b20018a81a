// Reads the keys that the terminal sends and turns them into PC keystrokes, as the terminal
// encodes them: its terminfo keys, the xterm forms of modified keys, and Alt sent as an Esc
// before the key.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/host_support/bios_keys.h"
#include "platform/pc/bios_keyboard.h"

namespace brelix::platform {

struct TerminalInput {
  std::vector<Keystroke> keys;
  bool resized = false;   // the terminal changed its size
  bool anything = false;  // something arrived, also a key that gives no keystroke
};

class TerminalKeyReader {
 public:
  // Teaches curses the key sequences it may not know (call after the screen is set up).
  TerminalKeyReader();

  // Takes all that is waiting, without waiting for more (stdscr is in no-delay mode).
  TerminalInput ReadWaiting();

 private:
  struct ModifiedKey {
    HostKey key;
    Modifiers mods;
  };
  std::optional<ModifiedKey> KeyOfCode(int code) const;
  void LearnExtendedNames();
  void Decode(int result, unsigned code, TerminalInput& input);
  void DecodeKeyCode(unsigned code, bool alt, TerminalInput& input);
  void DecodeCharacter(unsigned character, TerminalInput& input);

  // Key codes that curses gives the extended terminfo names of modified cursor keys (kUP5 =
  // Ctrl-Up, kLFT3 = Alt-Left, ...) in this terminal.
  std::unordered_map<int, ModifiedKey> extended_codes_;
};

}  // namespace brelix::platform
