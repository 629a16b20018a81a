// `brelix calc`: reads the command line or standard input, computes with the Menu's arithmetic
// (and GeographicLib's geodesic on request) and writes the answers.
#include "commands/calc/calc_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/cli/option_reader.h"
#include "commands/calc/calc_answer.h"
#include "commands/calc/calc_filter.h"
#include "commands/calc/calc_line.h"
#include "commands/calc/calc_options.h"
#include "commands/calc/calc_output.h"
#include "commands/calc/geodesic_wgs84.h"
#include "commands/common/callsign_stations.h"
#include "commands/common/command_stations.h"
#include "commands/common/menu_numbers.h"
#include "commands/common/position_text.h"

namespace brelix::commands {
namespace {

constexpr std::string_view kProgram = kMessagePrefix;

int RunDestination(const CalcOptions& options, TextOutput& out, TextOutput& err) {
  // One question, no line read: the refusal goes to standard error alone.
  auto refuse = [&](const std::string& error) {
    err.Write(std::string(kProgram) + error + "\n");
    err.Flush();
    return 1;
  };
  const StationArgument& from_station = options.stations[0];
  const PositionReading& from = from_station.reading;
  if (!from.position) {
    return refuse("FROM \"" + from_station.text + "\": " + from.error);
  }
  const MenuDestinationResult destination =
      MenuDestination(*from.position, *options.azimuth_deg, *options.distance, options.inputs);
  if (!destination.path) {
    if (destination.failure == DestinationFailure::kOnPole) {
      return refuse("--distance: the destination would lie on a pole");
    }
    const DistanceRange range = MenuDistanceRange(options.inputs.unit);
    std::string unit(MenuUnitLabel(options.inputs.unit));
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    char limits[64];
    std::snprintf(limits, sizeof limits, "%.5g to %.8g", range.smallest, range.largest);
    return refuse("--distance: out of the range " + std::string(limits) + unit);
  }
  CalcResult result;
  result.line = 1;
  result.inputs = options.inputs;
  result.locator_length = options.locator_length;
  result.path = *destination.path;
  result.from_call = from_station.call;
  result.sun_day_s = options.sun_day_s;
  if (options.wgs84) {
    const double distance_km = static_cast<double>(
        *options.distance / MenuEarthRadius(options.inputs.unit) * MenuEarthRadius());
    result.geodesic_to =
        Wgs84Direct(*from.position, static_cast<double>(*options.azimuth_deg), distance_km);
    if (result.geodesic_to) {
      result.geodesic = Wgs84Inverse(*from.position, *result.geodesic_to);
      if (result.geodesic) {
        result.geodesic_losses = MenuPathLossAt_km(result.geodesic->distance_km, options.inputs);
      }
    }
  }
  std::string text;
  if (options.form == OutputForm::kTsv)
    AppendTsvHeader(text, options.inputs.unit, options.sun_day_s.has_value());
  AppendResult(options.form, true, result, text);
  if (BelowMenuFrequencies(options.inputs.frequency_MHz)) {
    err.Write(std::string(kProgram) + std::string(kLossesLeftOut) + "\n");
    err.Flush();
  }
  out.Write(text);
  out.Flush();
  return 0;
}

// The status once the answers are out: a failed write or close of the output, or a failed read
// of the input, overrides what the answers gave.
int CheckedEnd(int status, const LineInput& in, TextOutput& out, TextOutput& err) {
  // The reader has gone (head, a closed pager): nothing to tell it, and the status a writer
  // that SIGPIPE ended has, whether SIGPIPE was ignored or not.
  const int end = EndOutput(out, err, kProgram, status);
  if (out.Error() != 0) return end;
  if (const int error = in.Error()) {
    err.Write(std::string(kProgram) + "cannot read standard input: " + std::strerror(error) + "\n");
    err.Flush();
    return status == 2 ? 2 : 1;
  }
  return status;
}

int RunCalcUnchecked(std::span<const std::string_view> arguments, LineInput& in, TextOutput& out,
                     TextOutput& err, const PlaceFinder& places,
                     const std::string& data_directory) {
  ParsedCalcOptions parsed = ParseCalcOptions(arguments);
  if (parsed.error) {
    err.Write(cli::UsageErrorText("brelix calc", *parsed.error));
    err.Flush();
    return 2;
  }
  CalcOptions& options = parsed.options;
  if (options.show_help || options.show_version) {
    out.Write(options.show_help ? CalcUsageText() : cli::VersionText());
    out.Flush();
    return 0;
  }
  CountryData countries(CountryFileChoice{options.country_file, data_directory});
  PlaceStations(options.stations, places, countries);
  options.countries = &countries;
  if (options.destination()) return RunDestination(options, out, err);
  if (options.stations.size() == 2) {
    const LineReading reading =
        ReadCalcPair(options.stations[0], options.stations[1], options.inputs);
    if (!reading.request) {  // no line was read: the refusal on standard error alone
      err.Write(std::string(kProgram) + reading.error + "\n");
      err.Flush();
      return 1;
    }
    std::string text;
    if (options.form == OutputForm::kTsv) {
      AppendTsvHeader(text, options.inputs.unit, options.sun_day_s.has_value(),
                      options.terrain.has_value());
    }
    std::string messages;
    const bool computed = AnswerLine(1, reading, options, true, text, messages);
    if (computed && BelowMenuFrequencies(reading.request->inputs.frequency_MHz)) {
      messages += std::string(kProgram) + std::string(kLossesLeftOut) + "\n";
    }
    err.Write(messages);
    err.Flush();
    out.Write(text);
    out.Flush();
    return computed ? 0 : 1;
  }
  return RunFilter(options, in, out, err);
}

}  // namespace

int RunCalc(std::span<const std::string_view> arguments, LineInput& in, TextOutput& out,
            TextOutput& err, const PlaceFinder& places, const std::string& data_directory) {
  try {
    return CheckedEnd(RunCalcUnchecked(arguments, in, out, err, places, data_directory), in, out,
                      err);
  } catch (const std::bad_alloc&) {
    // The answers given so far go out, then why the rest are not.
    out.Close();
    err.Write(std::string(kProgram) + "out of memory\n");
    err.Flush();
    return 1;
  }
}

}  // namespace brelix::commands
