// One line of the `brelix calc` filter: FROM TO [FREQ_MHZ [GAIN_A_DBI [GAIN_B_DBI]]].
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/common/menu_numbers.h"
#include "commands/common/station_arguments.h"

namespace brelix::commands {

// Two stations and the path inputs of a line.
struct CalcRequest {
  Position from, to;
  PathInputs inputs;
  std::optional<CallStation> from_call, to_call;  // a station given as a callsign
};

struct LineReading {
  bool passed_over = false;            // an empty line or a comment
  std::optional<CalcRequest> request;  // set when every field is valid
  std::string error;                   // otherwise the field and the reason
};

// Reads a line (a carriage return at the end is dropped); `defaults` give what the line leaves
// out. Its fields are apart by blanks or tabs, and a position may take several of them
// ("51.5074 N, 0.1278 W"): each of FROM and TO is the position that begins there, and ends
// where no more of it can follow; a word that is no position but a callsign (or "call:TEXT")
// is placed by `countries` where it is given. Never fails otherwise.
LineReading ReadCalcLine(std::string_view line, const PathInputs& defaults,
                         CountryData* countries = nullptr);

// The two stations of a pair given on the command line, with the same messages.
LineReading ReadCalcPair(const StationArgument& from, const StationArgument& to,
                         const PathInputs& inputs);

}  // namespace brelix::commands
