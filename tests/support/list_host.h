// A host for the fuzz targets and stress tests: keys come from a list, the clock moves one tick
// each time the program waits, nothing is shown. When the keys are used up it ends the program
// as a used-up key script does; a program that still waits long after that is reported stuck.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/host.h"
#include "platform/pc/leave.h"
#include "platform/pc/pc.h"
#include "tests/support/keys.h"
#include "tests/support/menu_checks.h"

namespace brelix::fuzz {

namespace key = test::key;

class ListHost : public platform::Host {
 public:
  explicit ListHost(std::vector<platform::Keystroke> keys = {}) : keys_(std::move(keys)) {}

  // Called just before each key is handed over, that is while the program waits for a key.
  std::function<void(platform::Pc&)> before_key;
  // False: with the keys used up the host only lets time pass (for parts of the program that
  // wait for ticks, not keys).
  bool end_program_when_done = true;

  void Idle(platform::Pc& pc) override {
    pc.timer.AdvanceTicks(1);
    if (pc.keyboard.Pending() > 0) return;
    if (next_ < keys_.size()) {
      if (before_key) before_key(pc);
      pc.keyboard.Push(keys_[next_++]);
      return;
    }
    if (!end_program_when_done) return;
    if (!ended_) {
      ended_ = true;
      throw platform::LeaveProgram{platform::LeaveProgram::Reason::ScriptEnded};
    }
    // After the end, a report that waits for a key gets Esc; one that never stops is a fault.
    Require(++idles_after_end_ < 100000, "the program still runs after its keys ran out");
    pc.keyboard.Push(key::Esc);
  }

  void SetKeys(std::vector<platform::Keystroke> keys) {
    keys_ = std::move(keys);
    next_ = 0;
    ended_ = false;
    idles_after_end_ = 0;
  }
  std::size_t KeysDelivered() const { return next_; }
  bool Ended() const { return ended_; }

 private:
  std::vector<platform::Keystroke> keys_;
  std::size_t next_ = 0;
  bool ended_ = false;
  long idles_after_end_ = 0;
};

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
