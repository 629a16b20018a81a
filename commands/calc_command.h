// `brelix calc`: the Menu's numbers for one pair of stations, for a destination point, or for
// every line of standard input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/calc_io.h"
#include "commands/station_arguments.h"

namespace brelix::commands {

// Runs `brelix calc` with the arguments after `calc`: 0 when every line was computed, 1 when
// one was refused, 2 for a usage error. The filter writes each answer before it waits for more
// input from `in`. `places` finds the stations of --city (none when it is empty); the program's
// own copy of the country file, for callsigns, lies in `data_directory`.
int RunCalc(std::span<const std::string_view> arguments, LineInput& in, TextOutput& out,
            TextOutput& err, const PlaceFinder& places = {},
            const std::string& data_directory = {});

}  // namespace brelix::commands
