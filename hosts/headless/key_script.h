// Key scripts: the keys, waits and screen snapshots that drive a headless run, parsed from text.
// The format is described in hosts/headless/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/support/pointer.h"
#include "platform/bios_keyboard.h"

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

// The whole of a script held in memory; tests and the fuzzer read scripts this way.
ParsedKeyScript ParseKeyScript(std::string_view text);

// The steps of a script one after another, as a host takes them.
class ScriptSteps {
 public:
  virtual ~ScriptSteps() = default;
  // The next step; nothing at the end of the script, and from then on.
  virtual std::optional<ScriptStep> Next() = 0;
};

// Where the bytes of a script come from, a piece at a time as the reader asks for them.
class ScriptBytes {
 public:
  virtual ~ScriptBytes() = default;
  // Up to `most` bytes into `to`, waiting for at least one: how many, 0 at the end, -1 when
  // the read failed.
  virtual std::ptrdiff_t Read(char* to, std::size_t most) = 0;
};

// A script read as it is run: each step is parsed when it is asked for, and the bytes are
// read only as far as that step needs, so that a script from a pipe drives the program while
// it is still being written, and an endless one runs in the memory of one item. Errors and
// their positions are those of ParseKeyScript; an item in < > is refused past
// kLongestItemBytes.
class KeyScriptReader final : public ScriptSteps {
 public:
  static constexpr std::size_t kLongestItemBytes = 64 * 1024;
  explicit KeyScriptReader(ScriptBytes& bytes);
  ~KeyScriptReader() override;
  KeyScriptReader(const KeyScriptReader&) = delete;
  KeyScriptReader& operator=(const KeyScriptReader&) = delete;

  // Nothing at the end, at an error in the script, or when a read failed.
  std::optional<ScriptStep> Next() override;
  const std::optional<ScriptError>& Error() const;
  bool ReadFailed() const;

  class Parser;

 private:
  std::unique_ptr<Parser> parser_;
};

// The keystroke that types a character of code page 437 on the PC keyboard (US layout); the
// characters no key types give scan code 0, as when entered with Alt and the keypad (a script
// refuses those characters and writes them as <raw:CC:00>).
Keystroke KeystrokeForCharacter(std::uint8_t character);

// The keystroke of a key name as written between < and >, e.g. "Enter", "F11", "A-x", "Up".
std::optional<Keystroke> KeystrokeForName(std::string_view name);

}  // namespace brelix::platform::headless
