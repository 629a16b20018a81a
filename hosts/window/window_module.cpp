// The window host as a module of its own (brelix-window.so), the only part of BRELIX that links
// SDL2: its factory for the process entry.
#include "hosts/modules/host_module.h"
#include "hosts/window/window_host.h"

namespace {

using namespace brelix::platform;

std::unique_ptr<InteractiveHost> OpenWindow(const CommandLine& command_line) {
  return std::make_unique<ModuleHost<WindowHost>>(command_line.window_scale, command_line.rotator);
}

constexpr HostFactory kWindowFactory{kHostModuleInterface, &OpenWindow};

}  // namespace

extern "C" const HostFactory* brelix_host_factory() {
  return &kWindowFactory;
}
