// `brelix calc`: reads the command line or standard input, computes with the Menu's arithmetic
// (and GeographicLib's geodesic on request) and writes the answers.
#include "commands/calc_command.h"

#include <istream>
#include <ostream>
#include <string>

#include "commands/calc_line.h"
#include "commands/calc_options.h"
#include "commands/calc_output.h"
#include "commands/geodesic_wgs84.h"
#include "commands/menu_numbers.h"
#include "commands/position_text.h"

namespace brelix::commands {
namespace {

// Runs `brelix calc` in one of three modes: a destination point, one pair of stations, or a filter
// over the lines of the input. RunCalc has the arguments parsed and picks the mode; the mode makes
// a CalcResult or a refusal of its input and appends it to a string, which is then written and
// flushed. A refusal also goes to `err` with its line number and makes the exit status 1.
constexpr std::string_view kProgram = "brelix calc: ";

// The sphere's path is worked out even when WGS84 is asked for; the geodesic is added beside it.
// When Wgs84Inverse gives nothing, the geodesic and its losses both stay unset.
CalcResult ResultOfPair(std::size_t line, const CalcRequest& request, bool wgs84) {
  CalcResult result;
  result.line = line;
  result.inputs = request.inputs;
  result.path = MenuPathBetween(request.from, request.to, request.inputs);
  if (wgs84) {
    result.geodesic = Wgs84Inverse(request.from, request.to);
    if (result.geodesic) {
      result.geodesic_losses = MenuPathLossAt_km(result.geodesic->distance_km, request.inputs);
    }
  }
  return result;
}

// Appends the answer of one pair, or its refusal with the message; true when computed.
bool AnswerPair(std::size_t line, const LineReading& reading, const CalcOptions& options,
                bool one_pair, std::string& out, std::ostream& err) {
  // The message goes to `err` at once, while the refusal in `out` waits for the caller to write
  // the string, so `err` can run ahead of earlier answers.
  if (!reading.request) {
    err << kProgram << "line " << line << ": " << reading.error << "\n";
    AppendRefused(options.form, line, reading.error, out);
    return false;
  }
  AppendResult(options.form, one_pair, ResultOfPair(line, *reading.request, options.wgs84), out);
  return true;
}

int RunDestination(const CalcOptions& options, std::ostream& out, std::ostream& err) {
  std::string text;
  if (options.form == OutputForm::kTsv) AppendTsvHeader(text);
  auto refuse = [&](const std::string& error) {
    err << kProgram << "line 1: " << error << "\n";
    AppendRefused(options.form, 1, error, text);
    out << text << std::flush;
    return 1;
  };
  // ParseCalcOptions lets a distance through only with an azimuth and exactly one position, so
  // positions[0] and the two optionals are read unchecked here.
  const PositionReading from = ReadPosition(options.positions[0]);
  if (!from.position) {
    return refuse("field 1 (FROM) \"" + std::string(options.positions[0]) + "\": " + from.error);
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
    return refuse("--distance: out of the range " + std::to_string(range.smallest) + " to " +
                  std::to_string(range.largest) + unit);
  }
  CalcResult result;
  result.line = 1;
  result.inputs = options.inputs;
  result.path = *destination.path;
  if (options.wgs84) {
    // Dividing by the radius in the chosen unit gives the angle at the Earth's centre, and the
    // second radius turns it into kilometres. With radii of, say, 3959 mi and 6371 km, 100 mi
    // becomes about 160.9 km.
    const double distance_km = static_cast<double>(
        *options.distance / MenuEarthRadius(options.inputs.unit) * MenuEarthRadius());
    result.geodesic_to =
        Wgs84Direct(*from.position, static_cast<double>(*options.azimuth_deg), distance_km);
    if (result.geodesic_to) {
      // Wgs84Direct gives only the point; the way back through the inverse adds the reverse
      // azimuth and the long path.
      result.geodesic = Wgs84Inverse(*from.position, *result.geodesic_to);
      if (result.geodesic) {
        result.geodesic_losses = MenuPathLossAt_km(result.geodesic->distance_km, options.inputs);
      }
    }
  }
  AppendResult(options.form, true, result, text);
  out << text << std::flush;
  return 0;
}

// Each line of `in` in turn; an answer is written out whenever no more input is waiting, so
// that a program at the other end of a pipe gets it before it sends the next line.
int RunFilter(const CalcOptions& options, std::istream& in, std::ostream& out,
              std::ostream& err) {
  std::string text;
  if (options.form == OutputForm::kTsv) AppendTsvHeader(text);
  out << text << std::flush;
  text.clear();
  bool all_computed = true;
  std::string line;
  std::size_t number = 0;
  while (std::getline(in, line)) {
    // Counted before the line is looked at, so lines passed over count too and a refusal names the
    // line's number in the input.
    ++number;
    const LineReading reading = ReadCalcLine(line, options.inputs);
    if (!reading.passed_over) {
      // With `&=` AnswerPair still runs after a refusal; a short-circuiting `&&` would skip it.
      all_computed &= AnswerPair(number, reading, options, false, text, err);
    }
    // Zero or less means that no characters are known to be ready, so the next getline could
    // block. Until then answers gather in `text`, and one write serves many lines.
    if (in.rdbuf()->in_avail() <= 0) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.flush();
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  return all_computed ? 0 : 1;
}

}  // namespace

int RunCalc(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
            std::ostream& err) {
  const ParsedCalcOptions parsed = ParseCalcOptions(arguments);
  if (parsed.error) {
    err << kProgram << *parsed.error << "\n" << "Try 'brelix calc --help'.\n";
    return 2;
  }
  const CalcOptions& options = parsed.options;
  if (options.show_help) {
    out << CalcUsageText() << std::flush;
    return 0;
  }
  if (options.destination()) return RunDestination(options, out, err);
  if (options.positions.size() == 2) {
    std::string text;
    if (options.form == OutputForm::kTsv) AppendTsvHeader(text);
    const LineReading reading =
        ReadCalcPair(options.positions[0], options.positions[1], options.inputs);
    const bool computed = AnswerPair(1, reading, options, true, text, err);
    out << text << std::flush;
    return computed ? 0 : 1;
  }
  // Only the case of no positions is left: the parser refuses a lone one without a distance, and
  // more than two.
  return RunFilter(options, in, out, err);
}

}  // namespace brelix::commands
