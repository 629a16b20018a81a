// What the screenshot's module (brelix-screenshot.so), the only part of the headless host that
// links libpng, gives the process entry: one C entry point that returns its table.
#pragma once

#include <optional>
#include <string>

#include "platform/video.h"

namespace brelix::platform::headless {

// Changed whenever what crosses between the executable and the module changes.
inline constexpr int kScreenshotModuleInterface = 1;

struct ScreenshotModule {
  int interface = kScreenshotModuleInterface;
  // WriteScreenshot (png_writer.h).
  std::optional<std::string> (*write)(const Video& video, const std::string& path,
                                      int border_px) = nullptr;
};

}  // namespace brelix::platform::headless

// The one symbol the module exports.
extern "C" const brelix::platform::headless::ScreenshotModule* brelix_screenshot_module();
