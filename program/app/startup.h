// The program's entry and its only way out.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "program/app/fatal_condition.h"
#include "program/app/program.h"

namespace brelix::app {

// Runs BRELIX on the given PC from start-up to the exit handler and returns the process exit
// status: 0 after a normal end, the fatal code 1..3 after a fatal report, 5 after a run-time
// error.
int RunBrelix(platform::Pc& pc);

// For tests only, a route the executable never takes: the same run with `main_loop` in place of
// the Menu's RunMainLoop (to force a run-time error, for one).
using MainLoop = void (*)(Program&);
int RunBrelixWith(platform::Pc& pc, MainLoop main_loop);

// Ends the program at once with a fatal condition's code: the exit handler reports it.
[[noreturn]] void FatalExit(FatalCondition condition);

}  // namespace brelix::app
