// The stations a subcommand is given on its command line: typed positions (several in a run of
// operands, a position with blanks in one argument or in several) and places named with --city.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/common/country_data.h"
#include "commands/common/position_text.h"

namespace brelix::commands {

struct StationArgument {
  std::string text;  // the position as given, or the name after --city
  bool is_city = false;
  PositionReading reading;          // for a city once FindPlaces has looked it up
  std::string label;                // the place's name as the city list spells it, for a city, or
                                    // "DL1ABC (Fed. Rep. of Germany)" for a callsign
  std::optional<CallStation> call;  // for a callsign once ResolveCallsigns has read it
};

// Reads a run of operands (the arguments between two options) as positions one after another:
// the run is one text with a blank between two arguments, so that `51.5074 N, 0.1278 W` may
// come in one argument or in four. Where the rest of the run does not read so, each of its
// arguments is one station, refused or not.
void AppendTypedStations(const std::vector<std::string_view>& run,
                         std::vector<StationArgument>& stations);

// A place of the city list, found by its name.
struct NamedPlace {
  std::string name;  // as the list spells it, in UTF-8
  Position where;
};
// Finds a place by name: the place, or empty with the reason in `error`.
using PlaceFinder =
    std::function<std::optional<NamedPlace>(std::string_view name, std::string& error)>;

// Looks up every --city station with `find` (which may be empty: no city list is at hand).
void FindPlaces(std::vector<StationArgument>& stations, const PlaceFinder& find);

}  // namespace brelix::commands
