// Key reading, the blinking cursor while a key is awaited, and the clock in the bottom right
// corner. All timing comes from the BIOS tick counter; every wait goes through the idle step.
#include "program/screen/key_reading.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "program/screen/text_screen.h"

namespace brelix::screen {
namespace {

constexpr std::string_view kBlockCursor = "\xDB";  // the insert-mode cursor, a full block
constexpr std::uint8_t kHiddenRowKey = 0x1F;       // ends a wait on the hidden row

// The overwrite cursor: glyph lines 13 and 14 of the cell, all pixels set.
constexpr std::size_t kUnderlineFirst = 13 * platform::Video::kBytesPerLine;   // 1040
constexpr std::size_t kUnderlineSecond = 14 * platform::Video::kBytesPerLine;  // 1120

constexpr int kClockColumn = 70;
constexpr int kClockRow = 29;

void DrawCursor(Screen& s, int column, int row) {
  if (s.InsertMode) {
    PutText(s, column, row, kBlockCursor);
    return;
  }
  const std::size_t cell = CellOffset(column, row);
  s.pc.video.WriteAllPlanes(cell + kUnderlineFirst, 0xFF);
  s.pc.video.WriteAllPlanes(cell + kUnderlineSecond, 0xFF);
}

void HideCursor(Screen& s, int column, int row) {
  PutText(s, column, row, std::string_view(&s.SavedCell, 1));
  s.CursorShown = false;
  ShowClock(s);
}

// Right Shift, or any extended shift flag above left Ctrl and left Alt (right Ctrl, right Alt,
// Scroll Lock, Num Lock, Caps Lock, SysReq held down).
bool HiddenRowEndKeyHeld(const platform::ShiftStates& states) {
  return states.extended > 3 || (states.flags & 0x01) != 0;
}

}  // namespace

// Nothing but a key ends this wait, so the idle step may sleep for as long as the day lasts.
std::uint8_t ReadKey(Screen& s) {
  while (!s.pc.keyboard.KeyWaiting()) s.pc.IdleFor(platform::Timer::kTicksPerDay);
  const platform::Keystroke key = s.pc.keyboard.ReadKeystroke();
  s.LastScanCode = key.scan;
  // A comma anywhere counts as a decimal point.
  return key.character == ',' ? static_cast<std::uint8_t>('.') : key.character;
}

void WaitKey(Screen& s, int column, int row) {
  s.pc.video.SetCursor(column, row);
  s.SavedCell = static_cast<char>(s.pc.video.ReadCharAtCursor());
  for (;;) {
    const bool key_waiting = s.pc.keyboard.KeyWaiting();
    s.LastTick = s.pc.timer.TickCountLow();
    s.BlinkPhase = static_cast<std::uint16_t>(s.LastTick / 3);
    const bool shown_phase = (s.BlinkPhase & 1) == 0;
    if (shown_phase && !s.CursorShown) {
      DrawCursor(s, column, row);
      s.CursorShown = true;
    }
    // Hiding also ends every wait, so the caller always gets the cell back and a fresh clock.
    if ((!shown_phase && s.CursorShown) || key_waiting) HideCursor(s, column, row);
    if (row == kHiddenRow && HiddenRowEndKeyHeld(s.pc.keyboard.GetShiftStates())) {
      s.pc.keyboard.StoreKeystroke({kHiddenRowKey, 0});
    }
    if (key_waiting) return;
    // Until the phase changes a pass does nothing but read the same phase again.
    s.pc.IdleFor(TicksToNextBlinkPhase(s.LastTick));
  }
}

std::uint32_t TicksToNextBlinkPhase(std::uint16_t tick) {
  constexpr std::uint32_t kWordTicks = 0x10000;
  return std::min<std::uint32_t>(3 - tick % 3u, kWordTicks - tick);
}

void ShowClock(Screen& s) {
  const platform::TimeOfDay now = s.pc.timer.GetTimeOfDay();
  s.TextAttribute = attr::Clock;
  PutColouredText(
      s, kClockColumn, kClockRow,
      TwoDigits(now.hours, false) + TwoDigits(now.minutes, true) + TwoDigits(now.seconds, true));
}

std::string TwoDigits(std::uint16_t value, bool with_colon) {
  std::string text = RightAligned(value, 3);
  if (with_colon) {
    text[0] = ':';
    if (value < 10) text[1] = '0';
  }
  return text;
}

}  // namespace brelix::screen
