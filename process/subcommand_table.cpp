// Each subcommand's entry: its command with the data folder and the standard streams, the map's
// by its module (brelix-map.so), loaded only when `brelix map` runs, so that no other run needs
// cairo.
#include "process/subcommand_table.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "commands/beam_command.h"
#include "commands/bearings_command.h"
#include "commands/calc_command.h"
#include "commands/calc_options.h"
#include "commands/city_lookup.h"
#include "map/map_command_options.h"
#include "map/map_module.h"
#include "platform/host_modules/module_loader.h"
#include "posix_io/data_folder.h"
#include "process/standard_output.h"
#include "rotator/rotator_module.h"

namespace brelix::process {
namespace {

// `brelix calc ...`: the Menu's numbers on the command line.
int RunCalcCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorInput in(0);
  commands::DescriptorOutput out(1), err(2);
  const std::string data_folder = posix_io::DataFolder();
  return commands::RunCalc(arguments, in, out, err,
                           commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT")),
                           data_folder);
}

// `brelix bearings FROM`: the beam-heading table of every entity of the country file.
int RunBearingsCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorOutput out(1), err(2);
  return commands::RunBearings(arguments, posix_io::DataFolder(), out, err);
}

// `brelix beam TARGET ...`: the antenna turned, by the rotator's module (brelix-rotator.so), loaded
// only here, so that no other run needs hamlib.
int RunBeamCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorOutput out(1), err(2);
  const std::string data_folder = posix_io::DataFolder();
  commands::BeamServices services;
  services.load_rotator = [](std::string& error) {
    return platform::LoadModuleTable<rotator::RotatorModule>(
        platform::kRotatorModule, rotator::kRotatorModuleInterface, error);
  };
  services.places = commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT"));
  services.data_directory = data_folder;
  services.terminal = ::isatty(1) == 1;
  return commands::RunBeam(arguments, services, out, err);
}

// `brelix map ...`: the great-circle map as a picture file, by the map's module; one line when
// it or cairo is missing.
int RunMapCommand(std::span<const std::string_view> arguments) {
  std::string error;
  const map::MapModule* module = platform::LoadModuleTable<map::MapModule>(
      platform::kMapModule, map::kMapModuleInterface, error);
  if (module == nullptr || module->run == nullptr) {
    Say(stderr,
        "brelix map: " + (error.empty() ? "the map's module has no command" : error) + "\n");
    return 1;
  }
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const map::MapCommandResult result = module->run(words, posix_io::DataFolder());
  Say(stderr, result.err);
  // A PNG on standard output that did not all arrive is not a map written.
  const bool picture = result.out.starts_with("\x89PNG");
  return PutOnStandardOutput(
      result.out,
      picture ? "brelix map: cannot write the map to standard output" : "brelix map: write error",
      result.status);
}

}  // namespace

std::span<const cli::Subcommand> Subcommands() {
  // Within the function: the option tables are other files' and are read once they are made.
  static const cli::Subcommand kSubcommands[] = {
      {"calc", "FROM TO [options]", "the Menu's numbers on the command line",
       commands::CalcOptionTable(), &RunCalcCommand},
      {"map", "FROM [TO ...] -o FILE", "the great-circle map", map::kMapOptions, &RunMapCommand},
      {"bearings", "FROM [options]", "the beam headings to every country",
       commands::BearingsOptionTable(), &RunBearingsCommand},
      {"beam", "TARGET --from FROM [options]", "the antenna turned through hamlib",
       commands::BeamOptionTable(), &RunBeamCommand},
  };
  return kSubcommands;
}

}  // namespace brelix::process
