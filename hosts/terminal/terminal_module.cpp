// The terminal host as a module of its own (brelix-terminal.so), the only part of BRELIX that
// links curses: its factory for the process entry.
#include "hosts/modules/host_module.h"
#include "hosts/terminal/terminal_host.h"

namespace {

using namespace brelix::platform;

std::unique_ptr<InteractiveHost> OpenTerminal(const CommandLine& command_line) {
  return std::make_unique<ModuleHost<TerminalHost>>(command_line.rotator);
}

constexpr HostFactory kTerminalFactory{kHostModuleInterface, &OpenTerminal};

}  // namespace

extern "C" const HostFactory* brelix_host_factory() {
  return &kTerminalFactory;
}
