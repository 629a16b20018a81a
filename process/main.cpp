// The process entry: runs a command (brelix calc, brelix map), or chooses a host, builds the
// emulated PC on it and runs the program.
#include <unistd.h>

#include <cerrno>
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

#include "app/startup.h"
#include "cli/option_reader.h"
#include "commands/bearings_command.h"
#include "commands/calc_command.h"
#include "commands/city_lookup.h"
#include "map/map_module.h"
#include "platform/host_headless/headless_main.h"
#include "platform/host_headless/screenshot_module.h"
#include "platform/host_modules/module_loader.h"
#include "platform/host_support/end_signals.h"
#include "platform/host_support/host_unavailable.h"
#include "platform/host_support/options.h"
#include "platform/pc/leave.h"
#include "platform/pc/pc_settings.h"
#include "posix_io/checked_write.h"
#include "posix_io/data_folder.h"
#include "posix_io/end_signal_cleanup.h"

namespace {

using namespace brelix;

// Writes to standard output or error with stdio: the process starts without the streams' locale
// machinery, which would cost every run, headless or not, half a megabyte and its time.
// Writes all of `text`, which may be binary (a map's PNG) and hold zero bytes.
void Say(std::FILE* to, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

// Writes what a run gives for standard output (a help text, the map command's), checked as
// coreutils check it: a failed write or close is told on standard error with status 1, a closed
// pipe ends quietly with the status of a writer that SIGPIPE ended.
int PutOnStandardOutput(const std::string& text, const std::string& failure, int status) {
  int error = posix_io::WriteAll(STDOUT_FILENO, text);
  if (::close(STDOUT_FILENO) != 0 && error == 0 && errno != EINTR && !text.empty()) error = errno;
  std::string message;
  status = posix_io::StatusAfterOutput(error, status, failure, message);
  Say(stderr, message);
  return status;
}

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

// `brelix map` with the arguments after "map", by the map's module: one line when it or cairo
// is missing.
int RunMap(const std::vector<std::string_view>& arguments) {
  std::string error;
  const map::MapModule* module = platform::LoadModuleTable<map::MapModule>(
      platform::kMapModule, map::kMapModuleInterface, error);
  if (module == nullptr || module->run == nullptr) {
    Say(stderr,
        "brelix map: " + (error.empty() ? "the map's module has no command" : error) + "\n");
    return 1;
  }
  const map::MapCommandResult result = module->run(arguments, posix_io::DataFolder());
  Say(stderr, result.err);
  // A PNG on standard output that did not all arrive is not a map written.
  const bool picture = result.out.starts_with("\x89PNG");
  return PutOnStandardOutput(
      result.out,
      picture ? "brelix map: cannot write the map to standard output" : "brelix map: write error",
      result.status);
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
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // A command runs before the host options are read, and starts neither a host nor the PC.
  // `brelix calc ...`: the Menu's numbers on the command line.
  if (!arguments.empty() && arguments.front() == "calc") {
    commands::DescriptorInput in(0);
    commands::DescriptorOutput out(1), err(2);
    const std::string data_folder = posix_io::DataFolder();
    return commands::RunCalc(std::span(arguments).subspan(1), in, out, err,
                             commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT")),
                             data_folder);
  }
  // `brelix bearings FROM`: the beam-heading table of every entity of the country file.
  if (!arguments.empty() && arguments.front() == "bearings") {
    commands::DescriptorOutput out(1), err(2);
    return commands::RunBearings(std::span(arguments).subspan(1), posix_io::DataFolder(), out, err);
  }
  // `brelix map ...`: the great-circle map as a picture file.
  if (!arguments.empty() && arguments.front() == "map") {
    arguments.erase(arguments.begin());
    return RunMap(arguments);
  }
  // Any other word first is no subcommand; an option (or nothing) starts the Menu on a host.
  if (!arguments.empty() && !arguments.front().starts_with('-')) {
    std::string known;
    for (const std::string_view name : platform::kSubcommands) {
      known += (known.empty() ? "" : ", ") + std::string(name);
    }
    Say(stderr,
        cli::UsageErrorText("brelix", "unknown subcommand '" + std::string(arguments.front()) +
                                          "' (the subcommands are " + known + ")"));
    return 2;
  }
  const platform::ParsedCommandLine parsed = platform::ParseCommandLine(arguments);
  if (parsed.error) {
    Say(stderr, cli::UsageErrorText("brelix", *parsed.error));
    return 2;
  }
  const platform::CommandLine& command_line = parsed.command_line;
  if (command_line.show_help) {
    return PutOnStandardOutput(platform::UsageText(), "brelix: write error", 0);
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
    for (const std::string_view name : platform::kSubcommands) {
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
