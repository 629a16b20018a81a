// The process entry: chooses a host, builds the emulated PC on it and runs the program.
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "platform/host_headless/headless_main.h"
#include "platform/host_support/options.h"
#include "platform/pc/leave.h"
#include "platform/pc/pc_settings.h"
#ifdef BRELIX_HAVE_TERMINAL
#include "platform/host_terminal/terminal_host.h"
#endif
#ifdef BRELIX_HAVE_WINDOW
#include "platform/host_window/window_host.h"
#endif

namespace {

using namespace brelix;

// Runs the program on an interactive host, which was set up already and is attached to the PC
// before the program starts.
template <typename InteractiveHost>
int RunOn(InteractiveHost& host, const platform::CommandLine& command_line) {
  platform::Pc pc(host, command_line.pc);
  int status = 0;
  try {
    status = app::RunBrelix(pc);
  } catch (const platform::LeaveProgram&) {
    // The program catches this itself; a stray one still ends the run in order.
    status = 0;
  }
  host.Finish(pc);
  return status;
}

int RunTerminal(const platform::CommandLine& command_line) {
#ifdef BRELIX_HAVE_TERMINAL
  std::optional<platform::TerminalHost> host;
  try {
    host.emplace();
  } catch (const std::runtime_error& e) {
    std::cerr << "brelix: " << e.what() << "\n";
    return 1;
  }
  return RunOn(*host, command_line);
#else
  (void)command_line;
  std::cerr << "brelix: this build has no terminal host (ncursesw was not found)\n";
  return 1;
#endif
}

// The window, or nothing when it cannot be opened and `fall_back` lets the terminal take over.
std::optional<int> RunWindow(const platform::CommandLine& command_line, bool fall_back) {
#ifdef BRELIX_HAVE_WINDOW
  std::optional<platform::WindowHost> host;
  try {
    host.emplace(command_line.window_scale);
  } catch (const std::runtime_error& e) {
    if (fall_back) return std::nullopt;
    std::cerr << "brelix: " << e.what() << "\n";
    return 1;
  }
  return RunOn(*host, command_line);
#else
  if (fall_back) return std::nullopt;
  (void)command_line;
  std::cerr << "brelix: this build has no window host (SDL2 was not found)\n";
  return 1;
#endif
}

bool DisplayReachable() {
#ifdef BRELIX_HAVE_WINDOW
  return platform::WindowHost::DisplayReachable();
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const platform::ParsedCommandLine parsed = platform::ParseCommandLine(arguments);
  if (parsed.error) {
    std::cerr << "brelix: " << *parsed.error << "\n" << platform::UsageText();
    return 2;
  }
  const platform::CommandLine& command_line = parsed.command_line;
  if (command_line.show_help) {
    std::cout << platform::UsageText();
    return 0;
  }
  if (command_line.show_version) {
    std::cout << platform::VersionText();
    return 0;
  }
  switch (command_line.host) {
    case platform::HostKind::Headless:
      return platform::headless::RunHeadlessProcess(command_line, app::RunBrelix, std::cerr);
    case platform::HostKind::Window:
      return *RunWindow(command_line, false);
    case platform::HostKind::Terminal:
      return RunTerminal(command_line);
    case platform::HostKind::Automatic:
      if (DisplayReachable()) {
        if (const std::optional<int> status = RunWindow(command_line, true)) return *status;
      }
      return RunTerminal(command_line);
  }
  return 2;
}
