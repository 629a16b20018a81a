// The process entry: runs a subcommand of the table (brelix calc, brelix map), or chooses a host,
// builds the emulated PC on it and runs the program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/cli/option_reader.h"
#include "base/cli/subcommand.h"
#include "base/posix_io/end_signal_cleanup.h"
#include "hosts/headless/headless_main.h"
#include "hosts/headless/screenshot_module.h"
#include "hosts/modules/module_loader.h"
#include "hosts/support/end_signals.h"
#include "hosts/support/host_unavailable.h"
#include "hosts/support/options.h"
#include "platform/leave.h"
#include "platform/pc_settings.h"
#include "process/standard_output.h"
#include "process/subcommand_table.h"
#include "program/app/startup.h"

namespace {

using namespace brelix;
using process::PutOnStandardOutput;
using process::Say;

// Runs the program on an interactive host, which was set up already and is attached to the PC
// before the program starts.
int RunOn(platform::InteractiveHost& host, const platform::CommandLine& command_line) {
  platform::Pc pc(host, command_line.pc);
  int status = 0;
  try {
    status = app::RunBrelix(pc);
  } catch (const platform::LeaveProgram&) {
    // The program catches this itself; a stray one still ends the run in order.
    status = 0;
  }
  host.Finish(pc);
  // A signal ended it: the terminal or the window is given back, and the shell is told as of a
  // process that the signal ended.
  if (const int signal_number = host.EndSignal(); signal_number != 0) {
    return platform::ExitStatusOfSignal(signal_number);
  }
  return status;
}

// Runs the program on the host of a module beside the executable. Nothing, and nothing said,
// when the host cannot be had and `fall_back` lets another host take over: the host is set up
// once, and a host that cannot be set up here is the one that cannot be had (no test beforehand
// that would start the window's display a second time).
std::optional<int> RunModuleHost(const platform::ModuleName& module,
                                 const platform::CommandLine& command_line, bool fall_back) {
  const platform::LoadedHostModule loaded = platform::LoadHostModule(module);
  if (loaded.factory == nullptr) {
    if (fall_back) return std::nullopt;
    Say(stderr, "brelix: " + loaded.error + "\n");
    return 1;
  }
  std::unique_ptr<platform::InteractiveHost> host;
  try {
    host = loaded.factory->open(command_line);
  } catch (const platform::HostUnavailable& e) {
    if (fall_back) return std::nullopt;
    Say(stderr, std::string("brelix: ") + e.what() + "\n");
    return 2;
  } catch (const std::runtime_error& e) {
    if (fall_back) return std::nullopt;
    Say(stderr, std::string("brelix: ") + e.what() + "\n");
    return 1;
  }
  return RunOn(*host, command_line);
}

int RunTerminal(const platform::CommandLine& command_line) {
#ifdef BRELIX_HAVE_TERMINAL
  return *RunModuleHost(platform::kTerminalModule, command_line, false);
#else
  (void)command_line;
  Say(stderr, "brelix: this build has no terminal host (ncursesw was not found)\n");
  return 1;
#endif
}

// The window, or nothing when it cannot be opened and `fall_back` lets the terminal take over.
std::optional<int> RunWindow(const platform::CommandLine& command_line, bool fall_back) {
#ifdef BRELIX_HAVE_WINDOW
  return RunModuleHost(platform::kWindowModule, command_line, fall_back);
#else
  if (fall_back) return std::nullopt;
  (void)command_line;
  Say(stderr, "brelix: this build has no window host (SDL2 was not found)\n");
  return 1;
#endif
}

// A display named in the environment: only then is the window worth loading SDL2 for.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != 0) return true;
  }
  return false;
}

// The headless run's --screenshot, by the screenshot's module.
std::optional<std::string> WriteScreenshot(const platform::Video& screen, const std::string& path,
                                           int border_px) {
  using platform::headless::ScreenshotModule;
  std::string error;
  const ScreenshotModule* module = platform::LoadModuleTable<ScreenshotModule>(
      platform::kScreenshotModule, platform::headless::kScreenshotModuleInterface, error);
  if (module == nullptr || module->write == nullptr) {
    return error.empty() ? "the screenshot's module has no writer" : error;
  }
  return module->write(screen, path, border_px);
}

int RunProcess(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // A subcommand runs before the host options are read, and starts neither a host nor the PC.
  if (!arguments.empty()) {
    if (const cli::Subcommand* subcommand =
            cli::FindSubcommand(process::Subcommands(), arguments.front())) {
      return subcommand->run(std::span(arguments).subspan(1));
    }
  }
  // Any other word first is no subcommand; an option (or nothing) starts the Menu on a host.
  if (!arguments.empty() && !arguments.front().starts_with('-')) {
    Say(stderr,
        cli::UsageErrorText("brelix", "unknown subcommand '" + std::string(arguments.front()) +
                                          "' (the subcommands are " +
                                          cli::SubcommandNames(process::Subcommands()) + ")"));
    return 2;
  }
  const platform::ParsedCommandLine parsed = platform::ParseCommandLine(arguments);
  if (parsed.error) {
    Say(stderr, cli::UsageErrorText("brelix", *parsed.error));
    return 2;
  }
  const platform::CommandLine& command_line = parsed.command_line;
  if (command_line.show_help) {
    return PutOnStandardOutput(platform::UsageText(process::Subcommands()), "brelix: write error",
                               0);
  }
  if (command_line.show_help_testing) {
    return PutOnStandardOutput(platform::TestingUsageText(), "brelix: write error", 0);
  }
  if (command_line.show_version) {
    return PutOnStandardOutput(platform::VersionText(), "brelix: write error", 0);
  }
  switch (command_line.host) {
    case platform::HostKind::Headless: {
      std::string errors;
      const int status = platform::headless::RunHeadlessProcess(command_line, app::RunBrelix,
                                                                &WriteScreenshot, errors);
      Say(stderr, errors);
      return status;
    }
    case platform::HostKind::Window:
      return *RunWindow(command_line, false);
    case platform::HostKind::Terminal:
      return RunTerminal(command_line);
    case platform::HostKind::Automatic:
      if (DisplayNamed()) {
        if (const std::optional<int> status = RunWindow(command_line, true)) return *status;
      }
      return RunTerminal(command_line);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any handler of a host's or of the program's own: a signal that ends the process
  // removes the temporary files and gives the terminal back, whatever the run.
  posix_io::CatchEndSignals();
  try {
    return RunProcess(argc, argv);
  } catch (const std::bad_alloc&) {
    // Told without taking memory: the name of the command that ran out, from its argument.
    char message[64] = "brelix";
    std::size_t length = std::strlen(message);
    for (const cli::Subcommand& subcommand : process::Subcommands()) {
      const std::string_view name = subcommand.name;
      if (argc > 1 && name == argv[1] && length + 1 + name.size() < sizeof message) {
        message[length++] = ' ';
        length += name.copy(message + length, name.size());
      }
    }
    constexpr std::string_view kOut = ": out of memory\n";
    if (length + kOut.size() <= sizeof message) length += kOut.copy(message + length, kOut.size());
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, length);
    return 1;
  }
}
