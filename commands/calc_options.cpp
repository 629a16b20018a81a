// The command line of `brelix calc`.
#include "commands/calc_options.h"

#include "commands/geodesic_wgs84.h"
#include "commands/position_text.h"

namespace brelix::commands {
namespace {

// Turns the arguments after `calc` into CalcOptions or one error message, and holds the help text.
// ParseCalcOptions goes through the arguments once, checking frequency, gains, unit and ellipsoid
// as it meets them but only keeping the texts of distance and azimuth. What depends on several
// arguments, such as the number of positions, is checked after the loop. ReadFrequency_MHz and
// ReadGain_dBi also serve the filter's lines, so both ways in have the same limits.
constexpr std::string_view kUsage =
    R"(Usage: brelix calc FROM TO [options]            one pair
       brelix calc [options] < LINES             the filter: each line FROM TO [MHZ [DBI_A [DBI_B]]]
       brelix calc FROM --distance D --azimuth AZ [options]   the destination point

The Menu's great circle and path loss on the command line, with the Menu's own arithmetic.

A position (FROM, TO) is one of
  a Maidenhead locator of 2, 4, 6, 8 or 10 characters, either case   JO62QM, io91wm37ax
  LAT,LON in decimal degrees, north and east positive                -33.8722,151.2083
  LAT,LON in degrees:minutes:seconds with a hemisphere letter        33:52:20S,151:12:30E

Options
  --freq MHZ            frequency, more than 29.99 and less than 100000.1 (default 432)
  --gain-a DBI          antenna gain at A, more than 5.99 and less than 60.001 (default 20)
  --gain-b DBI          antenna gain at B, the same limits (default 20)
  --unit km|mi|nmi      distance unit of the output and of --distance (default km)
  --distance D          with --azimuth: place B at D from FROM, as the Menu's distance commit
  --azimuth AZ          degrees from north, 0 up to 360: 285.5 or 285:30:00
  --tsv                 tab-separated values, a header line first
  --json                JSON Lines, one object per input line
  --ellipsoid sphere|wgs84
                        distance and azimuths on the Menu's sphere (default) or as geodesics
                        on WGS84 (GeographicLib); the "menu" texts stay the Menu's sphere
  --help                this text

The filter reads standard input and writes one line per input line, each before it waits for
more input; empty lines and lines starting with # are passed over. A field that is not valid
is named on standard error with its line, and that line's output says it was refused.
Exit status: 0 all computed, 1 some line refused, 2 a usage error.
)";

// An option's value: after '=' in the same argument, or the next argument.
struct OptionValue {
  std::optional<std::string_view> value;
  bool missing = false;
};

// The names are matched exactly, so `KM` gives nothing and the caller reports it.
std::optional<DistanceUnit> ReadUnit(std::string_view text) {
  if (text == "km") return DistanceUnit::kKilometres;
  if (text == "mi") return DistanceUnit::kStatuteMiles;
  if (text == "nmi") return DistanceUnit::kNauticalMiles;
  return std::nullopt;
}

}  // namespace

std::optional<double> ReadFrequency_MHz(std::string_view text) {
  const auto number = MenuDecimalNumber(text);
  if (!number) return std::nullopt;
  const auto value = static_cast<double>(*number);  // held at 64 bits, as the Menu holds it
  // The limits are tested on the narrowed value, the one returned, so that rounding to a double
  // cannot carry an accepted number over a limit.
  if (!MenuAcceptsFrequency(value)) return std::nullopt;
  return value;
}

std::optional<double> ReadGain_dBi(std::string_view text) {
  const auto number = MenuDecimalNumber(text);
  if (!number) return std::nullopt;
  const auto value = static_cast<double>(*number);
  if (!MenuAcceptsGain(value)) return std::nullopt;
  return value;
}

ParsedCalcOptions ParseCalcOptions(std::span<const std::string_view> arguments) {
  ParsedCalcOptions parsed;
  CalcOptions& o = parsed.options;
  // Sets the error and returns a copy of `parsed`, so a check can refuse in one statement. The
  // options read so far stay in the copy, so a caller must look at `error` before using them.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  // Kept as text until the loop is over, since the two are valid only together. A repeated option
  // replaces the earlier value.
  std::optional<std::string_view> distance_text, azimuth_text;
  bool tsv = false, json = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--")) {
      o.positions.push_back(argument);  // a position; "-33.9,151.2" starts with one dash only
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string_view> inline_value;
    // The first equals sign splits: `--freq=1296` gives the name `--freq` and the value `1296`,
    // while `--freq=` gives an empty value, not a missing one.
    if (const auto equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    const bool flag = name == "--help" || name == "--tsv" || name == "--json";
    if (flag) {
      if (inline_value) return fail(std::string(name) + " takes no value");
      if (name == "--help") o.show_help = true;
      if (name == "--tsv") tsv = true;
      if (name == "--json") json = true;
      continue;
    }
    const bool known = name == "--freq" || name == "--gain-a" || name == "--gain-b" ||
                       name == "--unit" || name == "--distance" || name == "--azimuth" ||
                       name == "--ellipsoid";
    // Refused before a value is looked for, since it is not known whether an unknown option would
    // take one.
    if (!known) return fail("unknown option " + std::string(name));
    std::string_view value;
    if (inline_value) {
      value = *inline_value;
    } else if (i + 1 < arguments.size()) {
      // The increment steps over the value, which the loop would otherwise read as an argument of
      // its own. It is taken even when it starts with dashes: `--freq --tsv` makes `--tsv` the
      // text of the frequency.
      value = arguments[++i];
    } else {
      return fail(std::string(name) + " needs a value");
    }
    const std::string shown = std::string(name) + " " + std::string(value);
    if (name == "--freq") {
      const auto f = ReadFrequency_MHz(value);
      if (!f) return fail(shown + ": a frequency more than 29.99 and less than 100000.1 MHz");
      o.inputs.frequency_MHz = *f;
    } else if (name == "--gain-a" || name == "--gain-b") {
      const auto g = ReadGain_dBi(value);
      if (!g) return fail(shown + ": a gain more than 5.99 and less than 60.001 dBi");
      (name == "--gain-a" ? o.inputs.gain_a_dBi : o.inputs.gain_b_dBi) = *g;
    } else if (name == "--unit") {
      const auto unit = ReadUnit(value);
      if (!unit) return fail(shown + ": the unit is km, mi or nmi");
      o.inputs.unit = *unit;
    } else if (name == "--ellipsoid") {
      if (value != "sphere" && value != "wgs84") return fail(shown + ": sphere or wgs84");
      o.wgs84 = value == "wgs84";
      // Refused while parsing, because Wgs84Inverse and Wgs84Direct give nothing in such a build
      // and the answers would lack the geodesic without a word.
      if (o.wgs84 && !Wgs84Available()) {
        return fail("--ellipsoid wgs84 is not available: this build has no GeographicLib");
      }
    } else if (name == "--distance") {
      distance_text = value;
    } else {
      azimuth_text = value;
    }
  }
  // Help skips the checks below and so needs no positions; a fault met in the loop still comes
  // first.
  if (o.show_help) return parsed;
  if (tsv && json) return fail("--tsv and --json exclude each other");
  if (tsv) o.form = OutputForm::kTsv;
  if (json) o.form = OutputForm::kJson;
  if (distance_text.has_value() != azimuth_text.has_value()) {
    return fail("--distance and --azimuth go together");
  }
  if (distance_text) {
    if (o.positions.size() != 1) return fail("--distance and --azimuth take one position, FROM");
    // Only the number is read here. Whether it lies in the range depends on the unit and is found
    // out by MenuDestination when the command runs.
    const auto distance = MenuDecimalNumber(*distance_text);
    if (!distance) return fail("--distance " + std::string(*distance_text) + ": not a number");
    o.distance = *distance;
    const auto azimuth = ReadDegrees(*azimuth_text);
    // Written as a negated range so that a NaN is refused too; 0 passes and 360 does not.
    if (!azimuth || !(*azimuth >= 0 && *azimuth < 360)) {
      return fail("--azimuth " + std::string(*azimuth_text) +
                  ": degrees from 0 up to 360, as 285.5 or 285:30:00");
    }
    o.azimuth_deg = *azimuth;
  } else if (o.positions.size() == 1) {
    return fail("one position: give TO, or --distance and --azimuth");
  }
  // No positions at all pass, which makes RunCalc read standard input as the filter.
  if (o.positions.size() > 2) return fail("more than two positions");
  return parsed;
}

std::string CalcUsageText() {
  std::string text(kUsage);
  // A build without GeographicLib does not offer WGS84: the option's lines are left out.
  if (!Wgs84Available()) {
    const std::size_t from = text.find("  --ellipsoid");
    // The option's lines end where the next line starts with two blanks and two dashes; its
    // continuation lines are indented further and do not match. The erase takes the line feed at
    // `to` as well, so the text goes on with the `--help` line, its indent kept.
    const std::size_t to = text.find("\n  --", from + 1);
    if (from != std::string::npos && to != std::string::npos) text.erase(from, to + 1 - from);
  }
  return text;
}

}  // namespace brelix::commands
