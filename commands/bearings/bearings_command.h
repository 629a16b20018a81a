// `brelix bearings FROM`: the beam-heading table of every entity of the country file.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/cli/option_reader.h"
#include "commands/common/calc_io.h"
#include "commands/common/city_lookup.h"
#include "commands/common/printed_table.h"

namespace brelix::commands {

// Runs `brelix bearings` with the arguments after `bearings`: 0 when the table was written, 1
// when FROM, the country file or the call areas could not be read or a write failed ("brelix
// bearings: write error: No space left on device" on `err`), 141 when the reader has gone, 2 for a
// usage error. The program's own copy of the country file lies in `data_directory`. `cities` finds
// --city's place (none: --city is refused with the reason); `printer` writes the table of -o
// FILE.pdf (the map's module, in a run).
int RunBearings(std::span<const std::string_view> arguments, const std::string& data_directory,
                TextOutput& out, TextOutput& err, const PlaceFinder& cities = {},
                const TablePrinter& printer = {});

std::string BearingsUsageText();

// The options `brelix bearings` reads, for the table of subcommands.
std::span<const cli::OptionSpec> BearingsOptionTable();

}  // namespace brelix::commands
