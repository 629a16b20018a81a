// The program's entry and its only way out.
#pragma once

#include "platform/pc.h"

namespace brelix::app {

// Runs BRELIX on the given PC from start-up to the exit handler and returns the process exit
// status: 0 after a normal end, the fatal code 1..3 after a fatal report, 5 after a run-time
// error.
int RunBrelix(platform::Pc& pc);

}  // namespace brelix::app
