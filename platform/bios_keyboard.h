// The keyboard BIOS of the emulated PC (INT 16h): a queue of keystrokes as (character, scan code)
// pairs with the PC BIOS extended codes, and the shift states.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace brelix::platform {

// True for the character byte of an extended key, whose meaning is in its scan code.
constexpr bool IsExtendedKey(std::uint8_t character) {
  return character == 0x00 || character == 0xE0;
}

struct Keystroke {
  std::uint8_t character = 0;  // 0 or 0xE0 for an extended key
  std::uint8_t scan = 0;
};

// Scan codes of the PC BIOS extended keyboard functions that the program acts on.
enum class Scan : std::uint8_t {
  ShiftTab = 0x0F,  // also the Tab key itself, with character 0x09
  AltX = 0x2D,
  F1 = 0x3B,
  F2 = 0x3C,
  F3 = 0x3D,
  F4 = 0x3E,
  F5 = 0x3F,
  F6 = 0x40,
  F7 = 0x41,
  F8 = 0x42,
  F9 = 0x43,
  F10 = 0x44,
  Home = 0x47,
  Up = 0x48,
  PgUp = 0x49,
  Left = 0x4B,
  Right = 0x4D,
  End = 0x4F,
  Down = 0x50,
  PgDn = 0x51,
  Ins = 0x52,
  Del = 0x53,
  F11 = 0x85,
  F12 = 0x86,
  AltF11 = 0x8B,
  AltF12 = 0x8C,
  CtrlTab = 0x94,
};

// INT 16h AH=12h: AL the shift flags, AH the extended shift flags.
struct ShiftStates {
  std::uint8_t flags = 0;     // bit 0 right Shift, bit 1 left Shift, 2 Ctrl, 3 Alt, 4..7 locks
  std::uint8_t extended = 0;  // bit 0 left Ctrl, 1 left Alt, 2 right Ctrl, 3 right Alt,
                              // 4 Scroll Lock, 5 Num Lock, 6 Caps Lock, 7 SysReq held
};

class Keyboard {
 public:
  static constexpr std::size_t kBufferSize = 15;  // the BIOS buffer holds 15 keystrokes

  bool KeyWaiting() const;             // AH=11h: does not take the keystroke
  Keystroke ReadKeystroke();           // AH=10h: takes the oldest; (0, 0) when none is waiting
  ShiftStates GetShiftStates() const;  // AH=12h
  bool StoreKeystroke(Keystroke key);  // AH=05h: false when the buffer is full

  // For hosts: keys the user pressed, and the shift keys held down now.
  void Push(Keystroke key) { StoreKeystroke(key); }
  void SetShiftStates(ShiftStates states) { shift_ = states; }
  // Shift keys held down for the next read of the shift states only (a key tapped while the
  // program polls); later reads give the states of SetShiftStates again.
  void HoldShiftStatesForOneRead(ShiftStates states) { held_once_ = states; }
  bool ShiftStatesHeldForOneRead() const { return held_once_.has_value(); }
  int ShiftStateReads() const { return shift_reads_; }  // how often the program asked
  std::size_t Pending() const { return queue_.size(); }
  // Whether the program has found the buffer empty since the last call: a program that polls the
  // keyboard is waiting for a key, one that only lets ticks pass is in a timed wait.
  bool TakePolled() {
    const bool polled = polled_;
    polled_ = false;
    return polled;
  }

 private:
  std::deque<Keystroke> queue_;
  ShiftStates shift_;
  // Reading the shift states uses up a one-read hold; the BIOS call is const to its callers.
  mutable std::optional<ShiftStates> held_once_;
  mutable int shift_reads_ = 0;
  mutable bool polled_ = false;
};

}  // namespace brelix::platform
