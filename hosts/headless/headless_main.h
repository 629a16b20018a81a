// The headless run of the process: reads the key script, runs the program on a headless PC and
// writes the final screen files.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "hosts/support/options.h"
#include "platform/pc.h"

namespace brelix::platform::headless {

using Program = std::function<int(Pc&)>;

// Writes the screen as a PNG file of the screen with a border of `border_px` (WritePng); the
// reason, for the user, when it cannot. Given by the caller, so that a run without a screenshot
// never loads the picture library.
using ScreenshotWriter = std::function<std::optional<std::string>(
    const Video& screen, const std::string& path, int border_px)>;

// Returns the program's exit status; 2 when the key script cannot be read or is malformed (the
// message, naming the position, is added to `errors`), 1 when a screen file cannot be written.
int RunHeadlessProcess(const CommandLine& command_line, const Program& program,
                       const ScreenshotWriter& write_screenshot, std::string& errors);

}  // namespace brelix::platform::headless
