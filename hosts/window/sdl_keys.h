// Turns SDL's key events into PC keystrokes: the keys known by their scan code come from the key
// events, the characters from text input, so that the user's keyboard layout decides them.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/bios_keyboard.h"

namespace brelix::platform {

class SdlKeyDecoder {
 public:
  enum class HostAction { None, ToggleFullScreen };

  // A key pressed: the keystroke it gives, if it is one that text input does not deliver.
  std::optional<Keystroke> KeyDown(const SDL_KeyboardEvent& event, HostAction& action);
  // Text typed: its characters in code page 437 (those the code page lacks are dropped).
  std::vector<Keystroke> Text(const char* utf8);

 private:
  bool swallow_text_ = false;  // the key just pressed was delivered already; drop its text
};

// INT 16h AH=12h as the keys are held now.
ShiftStates CurrentShiftStates();

}  // namespace brelix::platform
