// The error signal of a refused entry: the tone for 8 ticks within a wait of 15 ticks.
#pragma once

#include "program/screen/screen.h"

namespace brelix::screen {

// Sounds the error tone (when beep_on) from s.LastTick - 1 and waits until 16 ticks from then
// have passed, through the PC's idle step; s.LastTick holds the last tick read.
void ErrorSignal(Screen& s, bool beep_on);

}  // namespace brelix::screen
