// The exit handler: every end of the program passes through it once.
#pragma once

#include <optional>

#include "platform/leave.h"
#include "program/app/program.h"

namespace brelix::app {

// Reports a fatal code or a run-time error on the screen and waits for a key, then gives back
// the video mode and text font found at start. `end` is how the run ended: nothing, a closed
// window or a used-up key script for a normal end. Returns the process exit status: 0 after a
// normal end, the fatal code after a fatal report, 5 after a run-time error.
int ExitHandler(Program& p, const std::optional<platform::LeaveProgram>& end);

}  // namespace brelix::app
