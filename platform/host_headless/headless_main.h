// The headless run of the process: reads the key script, runs the program on a headless PC and
// writes the final screen files.
#pragma once

#include <functional>
#include <string>

#include "platform/host_support/options.h"
#include "platform/pc/pc.h"

namespace brelix::platform::headless {

using Program = std::function<int(Pc&)>;

// Returns the program's exit status; 2 when the key script cannot be read or is malformed (the
// message, naming the position, is added to `errors`), 1 when a screen file cannot be written.
int RunHeadlessProcess(const CommandLine& command_line, const Program& program,
                       std::string& errors);

}  // namespace brelix::platform::headless
