// The command line of `brelix calc`: positions, options and their checks, and the help text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cli/option_reader.h"
#include "commands/calc/terrain_figures.h"
#include "commands/common/menu_numbers.h"
#include "commands/common/station_arguments.h"
#include "commands/common/sun_fields.h"

namespace brelix::commands {

enum class OutputForm { kPeople, kTsv, kJson };

struct CalcOptions {
  std::vector<StationArgument> stations;  // none (the filter), FROM, or FROM and TO
  std::optional<Real80> distance;         // --distance, in inputs.unit
  std::optional<Real80> azimuth_deg;      // --azimuth, [0, 360)
  PathInputs inputs;                      // --freq, --gain-a, --gain-b, --unit
  OutputForm form = OutputForm::kPeople;
  bool wgs84 = false;
  std::optional<TerrainOptions> terrain;  // --dem, with --height-a, --height-b, --missing-tiles
  std::size_t locator_length = 6;         // of the locators written: 6, 8 or 10
  std::string country_file;  // --cty: the country file for callsigns, empty for the usual
  // --sun or --date: the UTC midnight of the day of the stations' sunrise and sunset.
  std::optional<std::int64_t> sun_day_s;
  // The country file for the filter's callsigns, which RunCalc sets (not an option).
  CountryData* countries = nullptr;
  bool show_help = false;
  bool show_version = false;
  bool destination() const { return distance.has_value(); }
};

struct ParsedCalcOptions {
  CalcOptions options;
  std::optional<std::string> error;  // a usage error, said in one line
};

// The arguments after `calc`.
ParsedCalcOptions ParseCalcOptions(std::span<const std::string_view> arguments);

// `brelix calc --help`.
std::string CalcUsageText();

// The options ParseCalcOptions reads, for the table of subcommands.
std::span<const cli::OptionSpec> CalcOptionTable();

// A frequency or gain as a number row of the Menu reads and limits it; empty when refused.
std::optional<double> ReadFrequency_MHz(std::string_view text);
std::optional<double> ReadGain_dBi(std::string_view text);
// The frequencies ReadFrequency_MHz takes in words: "of 1.8 or more and below 100000.1".
std::string FrequencyLimitsPhrase(std::string_view less);

// Told once on standard error when a frequency is below the Menu's.
inline constexpr std::string_view kLossesLeftOut =
    "below 30 MHz the Menu's path-loss models do not hold: the losses are N/A";

}  // namespace brelix::commands
