// The stations of a subcommand's command line, gathered and placed the same way by every command:
// typed positions, --city places and callsigns, in the order given.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/cli/option_reader.h"
#include "commands/common/country_data.h"
#include "commands/common/station_arguments.h"

namespace brelix::commands {

// Gathers the stations while a command reads its options: each run of operands between two
// options as typed positions (AppendTypedStations), each --city as a place to look up later.
class StationGatherer {
 public:
  // `city_id`: the id of --city among the command's options; none for a command without it.
  explicit StationGatherer(std::optional<int> city_id = std::nullopt) : city_id_(city_id) {}

  // True when `item` is a station's (an operand, or --city) and was taken. Any other option ends
  // the run of operands before it and is the caller's to read.
  bool Take(const cli::ArgumentItem& item);

  // The stations gathered, the last run of operands read too.
  std::vector<StationArgument> Stations();

 private:
  void EndRun();

  std::optional<int> city_id_;
  std::vector<std::string_view> run_;  // operands since the last option
  std::vector<StationArgument> stations_;
};

// Places the stations gathered: each --city looked up with `find` (which may be empty: no city
// list is at hand), then each typed text that is no position read as a callsign with
// `countries`, which reads its file only when one could be.
void PlaceStations(std::vector<StationArgument>& stations, const PlaceFinder& find,
                   CountryData& countries);

}  // namespace brelix::commands
