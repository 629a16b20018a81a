// A host for the fuzz targets and stress tests: keys come from a list, the clock moves one tick
// each time the program waits, nothing is shown. When the keys are used up it ends the program
// as a used-up key script does; a program that still waits long after that is reported stuck.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/host.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "tests/support/menu_checks.h"

namespace brelix::fuzz {

inline platform::Keystroke Ext(platform::Scan scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}
inline platform::Keystroke Chr(char c, std::uint8_t scan = 0) {
  return {static_cast<std::uint8_t>(c), scan};
}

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
    pc.keyboard.Push(Chr(27, 0x01));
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
      Chr('\r', 0x1C), Chr('\t', 0x0F),   Ext(Scan::ShiftTab), Ext(Scan::CtrlTab), Ext(Scan::Up),
      Ext(Scan::Down), Ext(Scan::Left),   Ext(Scan::Right),    Ext(Scan::Home),    Ext(Scan::End),
      Ext(Scan::Ins),  Ext(Scan::Del),    Chr('\b', 0x0E),     Chr(27, 0x01),      Ext(Scan::F1),
      Ext(Scan::F3),   Ext(Scan::F5),     Ext(Scan::F7),       Ext(Scan::F9),      Ext(Scan::F11),
      Ext(Scan::F12),  Ext(Scan::AltF11), Ext(Scan::AltF12),   Ext(Scan::PgUp),    Ext(Scan::PgDn),
      Ext(Scan::F2),   Ext(Scan::F10),    Chr(' ', 0x39),      Chr(':', 0x27),     Chr('.', 0x34),
      Chr(',', 0x33),  Chr('s', 0x1F),
  };
  if (b < 2 * commands.size()) return commands[b % commands.size()];
  if (b < 104) return Chr(static_cast<char>('0' + (b - 64) % 10));
  if (b < 208) return Chr(static_cast<char>('A' + (b - 104) % 26));
  if (b < 234) return Chr(static_cast<char>('a' + (b - 208) % 26));
  return Chr(static_cast<char>(0x20 + (b - 234)));
}

}  // namespace brelix::fuzz
