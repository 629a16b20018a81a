// A PNG picture of the emulated screen as a monitor shows it: the palette applied, optionally
// framed by a border in the overscan colour.
#pragma once

#include <optional>
#include <string>

#include "base/textmode/ega_colour.h"
#include "platform/video.h"

namespace brelix::platform::headless {

// Writes 640x480 pixels in mode 12h, 640x400 in the text mode, plus border_px on each side,
// by the rules of every file BRELIX writes (base/posix_io/output_file.h). False when the file
// cannot be written; nothing is said on standard error.
bool WritePng(const Video& video, const std::string& path, int border_px = 0);

// WritePng as the headless run's screenshot writer (headless_main.h): "cannot write PATH: WHY"
// when the file cannot be written.
std::optional<std::string> WriteScreenshot(const Video& video, const std::string& path,
                                           int border_px);

}  // namespace brelix::platform::headless
