// A station given on a command line or an input line: a position (a locator or latitude and
// longitude), or a callsign placed at its entity by the country file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/country_data.h"
#include "commands/menu_numbers.h"

namespace brelix::commands {

struct Station {
  Position position;
  std::string label;                // the text as given, or "DL1ABC (Fed. Rep. of Germany)"
  std::optional<CallStation> call;  // when the text was read as a callsign
};

struct StationReading {
  std::optional<Station> station;
  std::string error;
};

// The prefix that makes a text a callsign even where it reads as a locator ("call:JO62").
inline constexpr std::string_view kCallPrefix = "call:";

// Reads a position first (a text that is both a locator and a callsign is a locator); else a
// text with a letter and a digit, or after "call:", as a callsign, through `countries` (read on
// the first callsign only). The error says why neither reading holds.
StationReading ReadStation(std::string_view text, CountryData& countries);

}  // namespace brelix::commands
