// The command line of the process: which host runs the emulated PC and how the host sets it up.
// These are the host's options; the program itself reads no argument.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cli/subcommand.h"
#include "base/rotator/rotator_module.h"
#include "platform/pc_settings.h"

namespace brelix::platform {

// Automatic: the window where a display can be reached and the window host is built, else the
// terminal.
enum class HostKind { Automatic, Window, Terminal, Headless };

struct CommandLine {
  HostKind host = HostKind::Automatic;
  bool show_help = false;
  bool show_help_testing = false;
  bool show_version = false;
  std::string keys_file;        // the key script; empty or "-" for standard input
  std::string screen_file;      // the final text dump (--screen, --dump); empty for none
  std::string screenshot_file;  // the final PNG (--screenshot, --png); empty for none
  int window_scale = 0;         // --scale: the window's first size as a whole factor; 0 to fit
  // --rotator HOST[:PORT], or --rotator-model N [--rotator-device DEV]: the window's and the
  // terminal's Alt-R turns it to the Menu's azimuth.
  std::optional<rotator::RotatorChoice> rotator;
  PcSettings pc;
};

struct ParsedCommandLine {
  CommandLine command_line;
  std::optional<std::string> error;  // what is wrong with the arguments
};

// The arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);
// `brelix --help`: the user's options, after a line for each of `subcommands`;
// `brelix --help-testing`: the options of the tests.
std::string UsageText(std::span<const cli::Subcommand> subcommands);
std::string TestingUsageText();
std::string VersionText();

}  // namespace brelix::platform
