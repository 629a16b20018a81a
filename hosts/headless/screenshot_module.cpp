// The screenshot's PNG writer as a module of its own (brelix-screenshot.so), so that only a run
// with --screenshot loads libpng: its table for the process entry.
#include "hosts/headless/screenshot_module.h"

#include "hosts/headless/png_writer.h"

namespace {

using namespace brelix::platform::headless;

constexpr ScreenshotModule kScreenshot{kScreenshotModuleInterface, &WriteScreenshot};

}  // namespace

extern "C" const ScreenshotModule* brelix_screenshot_module() {
  return &kScreenshot;
}
