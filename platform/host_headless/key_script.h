// Key scripts: the keys, waits and screen snapshots that drive a headless run, parsed from text.
// The format is described in platform/host_headless/README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_support/pointer.h"
#include "platform/pc/bios_keyboard.h"

namespace brelix::platform::headless {

struct ScriptStep {
  enum class Kind {
    Key,            // put `key` into the keyboard buffer
    Wait,           // let `ticks` ticks pass with no key
    Shift,          // the shift states are `shift` from now on
    HoldShiftOnce,  // the shift states are `shift` for the program's next read only
    Snap,           // record the screen under `name`
    Pointer,        // a click or a turn of the wheel at a cell: `pointer`
  };
  Kind kind = Kind::Key;
  Keystroke key;
  std::uint32_t ticks = 0;
  ShiftStates shift;
  std::string name;
  PointerEvent pointer;
  int line = 0;  // where the step stands in the script, from 1
  int column = 0;
};

struct ScriptError {
  int line = 0;
  int column = 0;
  std::string message;
  std::string ToString() const;  // "line L, column C: message"
};

struct ParsedKeyScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;  // set when the script is refused; steps are then empty
  bool ok() const { return !error; }
};

ParsedKeyScript ParseKeyScript(std::string_view text);

// The keystroke that types a character of code page 437 on the PC keyboard (US layout); the
// characters no key types give scan code 0, as when entered with Alt and the keypad (a script
// refuses those characters and writes them as <raw:CC:00>).
Keystroke KeystrokeForCharacter(std::uint8_t character);

// The keystroke of a key name as written between < and >, e.g. "Enter", "F11", "A-x", "Up".
std::optional<Keystroke> KeystrokeForName(std::string_view name);

}  // namespace brelix::platform::headless
