// The process entry: chooses a host, builds the emulated PC on it and runs the program.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "platform/host_headless/headless_main.h"
#include "platform/options.h"

// Turns the command line into an exit status: 2 when parsing fails, 0 after printing help,
// otherwise whatever the headless run returns.
int main(int argc, char** argv) {
  using namespace brelix;
  // The views point into argv, which lasts as long as the process, so no text is copied.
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
  switch (command_line.host) {
    case platform::HostKind::Headless:
      return platform::headless::RunHeadlessProcess(command_line, app::RunBrelix, std::cerr);
  }
  // Reached only by a host kind with no case above.
  return 2;
}
