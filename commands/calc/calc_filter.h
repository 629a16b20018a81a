// The filter of `brelix calc`: every line of standard input answered in order.
#pragma once

#include "commands/calc/calc_options.h"
#include "commands/common/calc_io.h"

namespace brelix::commands {

// Answers each line of `in` on `out` (messages on `err`); 0 when every line was computed, 1
// when one was refused. The lines that have arrived are answered together, on several threads
// when there are many, and their answers are written before the filter waits for more input.
int RunFilter(const CalcOptions& options, LineInput& in, TextOutput& out, TextOutput& err);

}  // namespace brelix::commands
