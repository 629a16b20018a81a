// The floating-point faults of the program's own arithmetic, trapped and turned into run-time
// errors 200 (division by zero), 205 (overflow) and 207 (invalid operation).
#pragma once

#include <functional>
#include <optional>

#include "platform/leave.h"

namespace brelix::app {

// Runs `body` with the traps for division by zero, overflow and invalid operation enabled and
// gives back the floating-point environment and the SIGFPE handler it found when it ends. A
// trap ends the body at once and is returned as the run-time error it stands for, at the place
// of the faulting instruction (platform::PlaceOfCode: its offset in the loaded image, high and
// low 16 bits; the x87 unit reports a fault at its next floating-point instruction, so for
// 80-bit arithmetic that is the place, a few bytes on); nothing is returned when the body
// returns or throws.
//
// The trap comes back by siglongjmp, which skips the destructors of every frame between the
// fault and here: whatever must outlive a fault (the Program) belongs outside `body`, and the
// memory of the skipped frames' locals is abandoned, which is acceptable because the program
// ends straight after.
std::optional<platform::LeaveProgram> RunTrappingFaults(const std::function<void()>& body);

}  // namespace brelix::app
