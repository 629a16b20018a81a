// `brelix beam TARGET --from FROM`: the antenna turned to the short (or long) path heading of a
// station, through the rotator's module (hamlib), to a running rotctld or a rotator of its own.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/cli/option_reader.h"
#include "base/rotator/rotator_module.h"
#include "commands/common/calc_io.h"
#include "commands/common/station_arguments.h"

namespace brelix::commands {

// What `brelix beam` needs beyond its arguments: the rotator's module, loaded when it is wanted
// (null, with the reason in `error`, when it cannot be), the places of --city, and the wait
// between two readings of the rotator with --wait.
struct BeamServices {
  std::function<const rotator::RotatorModule*(std::string& error)> load_rotator;
  PlaceFinder places;
  std::string data_directory;
  std::function<void(std::chrono::milliseconds)> pause;  // a plain sleep when empty
  bool terminal = false;  // standard output is a terminal: the progress is one line rewritten
};

// Runs `brelix beam` with the arguments after `beam`: 0 when the rotator took the turn (with
// --wait: when it arrived), 1 when a station could not be placed, the rotator refused, did not
// answer or did not arrive in time, 2 for a usage error.
int RunBeam(std::span<const std::string_view> arguments, const BeamServices& services,
            TextOutput& out, TextOutput& err);

// The options `brelix beam` reads, for the table of subcommands.
std::span<const cli::OptionSpec> BeamOptionTable();

}  // namespace brelix::commands
