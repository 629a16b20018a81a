// `brelix calc`: the Menu's numbers for one pair of stations, for a destination point, or for
// every line of standard input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/common/calc_io.h"
#include "commands/common/station_arguments.h"

namespace brelix::commands {

// Runs `brelix calc` with the arguments after `calc`: 0 when every line was computed, 1 when
// one was refused, 2 for a usage error. The filter writes each answer before it waits for more
// input from `in`. `places` finds the stations of --city (none when it is empty); the program's
// own copy of the country file, for callsigns, lies in `data_directory`. A write or close of
// `out` that fails ends the command with one line on `err` ("brelix calc: write error: No space
// left on device") and 1, a closed pipe quietly with 141 (128 + SIGPIPE); an input that cannot
// be read is told on `err` with 1. `out` is closed.
int RunCalc(std::span<const std::string_view> arguments, LineInput& in, TextOutput& out,
            TextOutput& err, const PlaceFinder& places = {},
            const std::string& data_directory = {});

}  // namespace brelix::commands
