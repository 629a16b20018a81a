// Reads the bytes that the terminal sends and turns them into PC keystrokes through the key
// sequence decoder, whatever the terminal type says: curses does not read the keys, so an escape
// sequence that curses would not know never types its tail.
#pragma once

#include <vector>

#include "hosts/terminal/key_sequences.h"
#include "platform/bios_keyboard.h"

namespace brelix::platform {

struct TerminalInput {
  std::vector<Keystroke> keys;
  std::vector<TerminalMouse> mouse;  // clicks and turns of the wheel, at terminal cells
  bool end_requested = false;        // Ctrl-C
  bool anything = false;             // something arrived, also bytes that give no keystroke
};

class TerminalKeyReader {
 public:
  // Learns the terminal's own key sequences from terminfo (call after the terminal is set up).
  // `utf8`: the locale's characters are UTF-8.
  TerminalKeyReader(int input_fd, bool utf8);

  // Takes all that is waiting on the terminal. When the bytes end inside an escape sequence it
  // waits the short escape delay for the rest; what is still cut short then is dropped.
  TerminalInput ReadWaiting();

  // False once the terminal has gone (end of file or a read error).
  bool TerminalThere() const { return there_; }

 private:
  void LearnTerminfoKeys();
  bool ReadAvailable(int timeout_ms, TerminalInput& input);

  int fd_;
  bool there_ = true;
  KeySequenceDecoder decoder_;
};

}  // namespace brelix::platform
