// Key reading with the blinking cursor and the running clock.
#pragma once

#include <cstdint>
#include <string>

#include "program/screen/screen.h"

namespace brelix::screen {

// Takes the next keystroke, waiting (through the idle step) until there is one. Returns its
// character (0 or 0xE0 for an extended key; a comma comes back as a full stop); the scan code
// goes to LastScanCode.
std::uint8_t ReadKey(Screen& s);
// Blinks the cursor at (column, row) and keeps the clock fresh until a keystroke is waiting.
void WaitKey(Screen& s, int column, int row);
void ShowClock(Screen& s);
// The ticks from `tick` (the counter's low word) until the blink phase (the word over three)
// changes: the next multiple of three, or the word's wrap to 0.
std::uint32_t TicksToNextBlinkPhase(std::uint16_t tick);
std::string TwoDigits(std::uint16_t value, bool with_colon);

}  // namespace brelix::screen
