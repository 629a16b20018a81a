// The command line of `brelix calc`.
#include "commands/calc/calc_options.h"

#include "base/cli/option_reader.h"
#include "commands/calc/geodesic_wgs84.h"
#include "commands/common/command_stations.h"
#include "commands/common/menu_numbers.h"
#include "commands/common/position_text.h"
#include "commands/common/unit_option.h"

namespace brelix::commands {
namespace {

// Turns the command line into CalcOptions or one error text, and holds the frequency and gain
// readers that the filter's lines use too, so both accept the same values. ParseCalcOptions first
// checks each value by itself, in the order given, and then checks which options go together,
// since that is known only at the end. CalcUsageText fills the marks in braces, so this text is
// not ready to print as it stands. A new option needs an Id, a row in kOptions, a case in the
// switch and its lines here.
constexpr std::string_view kUsage =
    R"(Usage: brelix calc FROM TO [options]                   one pair
       brelix calc [options] < LINES                    the filter, see below
       brelix calc FROM --distance D --azimuth AZ [opt] the destination point

The Menu's great circle and path loss on the command line, with the Menu's own
arithmetic.

A position (FROM, TO) is a Maidenhead locator of 2, 4, 6, 8 or 10 characters,
either case (JO62QM, io91wm37ax), or a latitude and a longitude, north and east
positive, apart by a comma, blanks or both:
  decimal degrees with a sign              -33.8722,151.2083
  or with the letter before or after       33.8722S 151.2083E, N51.5 W0.12
  d:mm:ss with the letter                  33:52:20S,151:12:30E
  d°m′s″ with the letter (or ° ' " and º)  51°30′26″N 0°7′39″W
A locator of 2 or 4 characters is placed as the Menu completes it: IO91 at the
centre of IO91MM. A station may also be a callsign (DL1ABC, W1AW/P, KH6/W1AW),
placed where the country file (cty.dat) puts its DXCC entity and labelled with
it; a text that reads as a locator is a locator, and call:TEXT makes it a
callsign (call:JO62). /MM and /AM are in no entity. A position with blanks may
come in one argument or in several: in 'brelix calc 51.5074 N, 0.1278 W JO62QM'
the first position ends where no more of it can follow. The filter's fields are
apart by blanks or tabs, and FROM and TO are read from them the same way.

Options
  --city NAME           a station from CITYDATA.TXT by its name ("Sydney" or
                        "Sydney, Australia"); the first station given, typed
                        or --city, is FROM
  --freq MHZ            frequency, {frequency limits} (default
                        432); below 30 the distance and headings, the losses N/A
                        (the Menu's path-loss models begin at 30 MHz)
  --gain-a DBI          antenna gain at A, {gain limits}
                        (default 20)
  --gain-b DBI          antenna gain at B, the same limits (default 20)
  --unit km|mi|nmi      distance unit of the output and of --distance (default
                        km); JSON and TSV give distance_km and, beside it,
                        distance_mi or distance_nmi
  --distance D          with --azimuth: place B at D from FROM, as the Menu's
                        distance commit
  --azimuth AZ          degrees from north, 0 up to 360: 285.5 or 285:30:00
  --cty FILE            the country file for callsigns (default: the system's
                        /usr/share/hamradio-files/cty.dat, else BRELIX's own)
  --locator-length 6|8|10
                        the locators written (default 6; the "menu" texts keep
                        the Menu's 6)
  --sun                 sunrise and sunset (UTC) at both stations, on the day of
                        --date
  --date YYYY-MM-DD     the day of --sun (default today, UTC); implies --sun
  --tsv                 tab-separated values, a header line first
  --json                JSON Lines, one object per input line
  --ellipsoid sphere|wgs84
                        distance and azimuths on the Menu's sphere (default)
                        or as geodesics on WGS84 (GeographicLib); the "menu"
                        texts stay the Menu's sphere
  --dem DIR             add the path over the ground of the SRTM tiles in DIR
                        (N45E010.hgt, .hgt.zip): the Irregular Terrain Model's
                        median loss (itm_loss_db), its mode (itm_mode) and the
                        worst clearance of the first Fresnel zone in F1 radii
                        (f1_clearance, k 4/3); N/A with the reason (itm_na)
                        outside 20 MHz to 20 GHz
  --height-a M, --height-b M
                        with --dem: antenna heights above the ground, 0.5 to
                        3000 (default 10)
  --missing-tiles sea   with --dem: take a missing tile as sea level
  -h, --help            this text
  --version             the version
An option's value may follow it (--freq 144) or be joined to it (--freq=144),
and a value of a list may be shortened to a unique beginning (--unit=n); --
ends the options, so that what follows is positions only.

Coincident or antipodal stations have a distance (0, or half the circumference)
and no azimuth: "none" for people, null in JSON, an empty field in TSV.

The filter reads standard input, each line FROM TO [MHZ [DBI_A [DBI_B]]], and
writes one line per input line, each before it waits for more input; empty lines
and lines starting with # are passed over. A field that is not valid is named on
standard error with its line, and that line's output says it was refused. One
pair or one destination that is refused is named on standard error alone.
Exit status: 0 all computed, 1 some line refused, 2 a usage error.
)";

}  // namespace

// Accepts the Menu's own range and the lower one this command adds to it. Text that is no number
// and a number outside both ranges give the same empty result, and the caller words the refusal.
std::optional<double> ReadFrequency_MHz(std::string_view text) {
  const auto number = MenuDecimalNumber(text);
  if (!number) return std::nullopt;
  const auto value = static_cast<double>(*number);  // held at 64 bits, as the Menu holds it
  if (!MenuAcceptsFrequency(value) && !BelowMenuFrequencies(value)) return std::nullopt;
  return value;
}

// Joins both ranges into one phrase, from the command's lowest frequency to the Menu's upper
// limit; `less` is the caller's word for the upper end.
std::string FrequencyLimitsPhrase(std::string_view less) {
  std::string phrase =
      LimitsPhrase({kLowestCommandFrequency_MHz, MenuFrequencyLimits_MHz().below}, "of", less);
  // The lower limit is itself allowed, so "of A and less than B" becomes "of A or more and less
  // than B". The 5 is the length of " and ", which the phrase must contain: replace throws when
  // find has found nothing.
  return phrase.replace(phrase.find(" and "), 5, " or more and ");
}

// Unlike the frequency, a gain has no range beyond what the Menu accepts.
std::optional<double> ReadGain_dBi(std::string_view text) {
  const auto number = MenuDecimalNumber(text);
  if (!number) return std::nullopt;
  const auto value = static_cast<double>(*number);
  if (!MenuAcceptsGain(value)) return std::nullopt;
  return value;
}

namespace {

// These travel through the option reader as plain ints in `item.id`; the switch in
// ParseCalcOptions casts them back.
enum class Id {
  kHelp,
  kVersion,
  kTsv,
  kJson,
  kFreq,
  kGainA,
  kGainB,
  kUnit,
  kDistance,
  kAzimuth,
  kEllipsoid,
  kCity,
  kLocatorLength,
  kCountryFile,
  kSun,
  kDate,
  kDem,
  kHeightA,
  kHeightB,
  kMissingTiles,
};
using cli::Flag;
using cli::Valued;
// A Flag stands alone and a Valued option takes a value; only help has a short letter. The table
// lives as long as the program, which the span from CalcOptionTable relies on.
constexpr cli::OptionSpec kOptions[] = {
    Flag("help", Id::kHelp, 'h'),
    Flag("version", Id::kVersion),
    Flag("tsv", Id::kTsv),
    Flag("json", Id::kJson),
    Valued("freq", Id::kFreq),
    Valued("gain-a", Id::kGainA),
    Valued("gain-b", Id::kGainB),
    Valued("unit", Id::kUnit),
    Valued("distance", Id::kDistance),
    Valued("azimuth", Id::kAzimuth),
    Valued("ellipsoid", Id::kEllipsoid),
    Valued("city", Id::kCity),
    Valued("locator-length", Id::kLocatorLength),
    Valued("cty", Id::kCountryFile),
    Flag("sun", Id::kSun),
    Valued("date", Id::kDate),
    Valued("dem", Id::kDem),
    Valued("height-a", Id::kHeightA),
    Valued("height-b", Id::kHeightB),
    Valued("missing-tiles", Id::kMissingTiles),
};

}  // namespace

// On a refusal the options read up to then come back along with the error, so a caller must look
// at `error` before using them.
ParsedCalcOptions ParseCalcOptions(std::span<const std::string_view> arguments) {
  ParsedCalcOptions parsed;
  CalcOptions& o = parsed.options;
  // Returns a copy of `parsed` with the message set, so that each refusal is a single return
  // statement.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  if (read.error) return fail(*read.error);
  // Kept as text until the loop is over: only then is it known whether both were given and whether
  // there is exactly one station to start from. A repeated option replaces the earlier text.
  std::optional<std::string_view> distance_text, azimuth_text;
  // Two flags rather than the form itself, so that giving both can be noticed after the loop
  // instead of the last one winning.
  bool tsv = false, json = false;
  SunRequest sun;
  TerrainOptions terrain;
  // Remembered rather than refused at once, because --dem may still follow; with several such
  // options the last one is named.
  std::optional<std::string> needs_dem;  // an option that goes with --dem
  StationGatherer stations(static_cast<int>(Id::kCity));
  for (const cli::ArgumentItem& item : read.items) {
    // The gatherer sees each item first, so positions and --city share one order, and the first of
    // them is FROM.
    if (stations.Take(item)) continue;
    const std::string_view value = item.value;
    const std::string shown = item.name + " " + std::string(value);
    switch (static_cast<Id>(item.id)) {
      case Id::kHelp:
        // Reading goes on after this, so a bad value elsewhere is still refused: --help --freq x
        // ends in the frequency's error.
        o.show_help = true;
        break;
      case Id::kVersion:
        o.show_version = true;
        break;
      case Id::kTsv:
        tsv = true;
        break;
      case Id::kJson:
        json = true;
        break;
      case Id::kFreq: {
        const auto f = ReadFrequency_MHz(value);
        if (!f) return fail(shown + ": a frequency " + FrequencyLimitsPhrase("less than") + " MHz");
        o.inputs.frequency_MHz = *f;
        break;
      }
      case Id::kGainA:
      case Id::kGainB: {
        // Both antennas have the same limits; the id decides only which field takes the value.
        const auto g = ReadGain_dBi(value);
        if (!g)
          return fail(shown + ": a gain " +
                      LimitsPhrase(MenuGainLimits_dBi(), "more than", "less than") + " dBi");
        (item.id == static_cast<int>(Id::kGainA) ? o.inputs.gain_a_dBi : o.inputs.gain_b_dBi) = *g;
        break;
      }
      case Id::kUnit: {
        std::string error;
        const auto unit = ReadUnitOption(item, error);
        if (!unit) return fail(error);
        o.inputs.unit = *unit;
        break;
      }
      case Id::kEllipsoid: {
        static constexpr std::string_view kModels[] = {"sphere", "wgs84"};
        const std::optional<std::string_view> model = cli::ChooseValue(value, kModels);
        if (!model)
          return fail(
              cli::RefusedValueText(item.name, value, kModels, shown + ": sphere or wgs84"));
        // The comparison is with the entry chosen from the list, not with the text typed, so a
        // shortened value counts as well.
        o.wgs84 = *model == "wgs84";
        // Refused while parsing, so that a build without the library does not start on a
        // calculation it cannot do.
        if (o.wgs84 && !Wgs84Available()) {
          return fail("--ellipsoid wgs84 is not available: this build has no GeographicLib");
        }
        break;
      }
      case Id::kDistance:
        distance_text = value;
        break;
      case Id::kAzimuth:
        azimuth_text = value;
        break;
      case Id::kCity:  // a station, which the gatherer took
        break;
      case Id::kCountryFile:
        if (value.empty()) return fail("--cty needs a file");
        o.country_file = std::string(value);
        break;
      case Id::kSun:
        sun.asked = true;
        break;
      case Id::kDate:
        if (std::optional<std::string> error = ReadDateOption(value, sun)) return fail(*error);
        break;
      case Id::kDem:
        // An empty folder is how the code after the loop tells that --dem was not given, so an
        // empty value taken here would silently drop the terrain.
        if (value.empty()) return fail("--dem needs a folder");
        terrain.folder = std::string(value);
        break;
      case Id::kHeightA:
      case Id::kHeightB: {
        const auto number = MenuDecimalNumber(value);
        // Text that is no number becomes 0, which lies below 0.5, so the one range test refuses
        // both.
        const double h = number ? static_cast<double>(*number) : 0.0;
        // Both ends are allowed. Written as "not within" so that a value that compares false with
        // everything is refused too.
        if (!(h >= 0.5 && h <= 3000.0)) return fail(shown + ": an antenna height of 0.5 to 3000 m");
        (item.id == static_cast<int>(Id::kHeightA) ? terrain.height_a_m : terrain.height_b_m) = h;
        needs_dem = item.name;
        break;
      }
      case Id::kMissingTiles:
        if (value != "sea") return fail(shown + ": the only choice is sea");
        terrain.missing_as_sea = true;
        needs_dem = item.name;
        break;
      case Id::kLocatorLength:
        // Compared as text, so 08 or 8.0 is refused although its value would fit.
        if (value != "6" && value != "8" && value != "10") return fail(shown + ": 6, 8 or 10");
        o.locator_length = value == "6" ? 6 : value == "8" ? 8 : 10;
        break;
    }
  }
  o.stations = stations.Stations();
  // Worked out after the loop, so --sun and --date may come in either order.
  o.sun_day_s = SunDayOf(sun);
  // Help and version need no valid combination: --help --tsv --json, or --help with a single
  // position, passes here, before the checks below.
  if (o.show_help || o.show_version) return parsed;
  if (tsv && json) return fail("--tsv and --json exclude each other");
  if (!terrain.folder.empty()) {
    // The run is created only when a folder was given, and before `terrain` is copied into the
    // options, so the copy carries it along with heights given before or after --dem. Without
    // --dem `o.terrain` stays empty.
    terrain.run = NewTerrainRun();
    o.terrain = terrain;
  } else if (needs_dem) {
    return fail(*needs_dem + " goes with --dem");
  }
  // At most one of the two is set by now; with neither, the form keeps its default.
  if (tsv) o.form = OutputForm::kTsv;
  if (json) o.form = OutputForm::kJson;
  // True when just one of the two was given; below, testing the distance alone is therefore
  // enough.
  if (distance_text.has_value() != azimuth_text.has_value()) {
    return fail("--distance and --azimuth go together");
  }
  if (distance_text) {
    // The destination takes the place of TO, so a second station is refused just as a missing FROM
    // is.
    if (o.stations.size() != 1) return fail("--distance and --azimuth take one position, FROM");
    const auto distance = MenuDecimalNumber(*distance_text);
    if (!distance) return fail("--distance " + std::string(*distance_text) + ": not a number");
    o.distance = *distance;
    const auto azimuth = ReadDegrees(*azimuth_text);
    // 0 is accepted and 360 is not, so north has one spelling; 285:30:00 is taken as 285.5.
    if (!azimuth || !(*azimuth >= 0 && *azimuth < 360)) {
      return fail("--azimuth " + std::string(*azimuth_text) +
                  ": degrees from 0 up to 360, as 285.5 or 285:30:00");
    }
    o.azimuth_deg = *azimuth;
    // The terrain path needs both ends given as stations, so it does not go with a computed
    // destination.
    if (o.terrain) return fail("--dem takes two stations, not --distance and --azimuth");
  } else if (o.stations.size() == 1) {
    return fail("one position: give TO, or --distance and --azimuth");
  }
  if (o.stations.size() > 2) return fail("more than two positions");
  // No station at all is not an error: it is the filter form, whose stations come from standard
  // input.
  return parsed;
}

// The same table that ParseCalcOptions reads, so a caller sees exactly the options that are
// accepted.
std::span<const cli::OptionSpec> CalcOptionTable() {
  return kOptions;
}

namespace {

// Puts `words` where `mark` stands in `text`.
void Fill(std::string& text, std::string_view mark, const std::string& words) {
  // Only the first place is filled, so each mark may stand once in the text; a mark that is not
  // found leaves the text as it was.
  const std::size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), words);
}

}  // namespace

std::string CalcUsageText() {
  // A copy, since the marks are filled in and lines may be taken out.
  std::string text(kUsage);
  // The limits in the Menu's own numbers, worded as the refusals word them.
  Fill(text, "{frequency limits}", FrequencyLimitsPhrase("less than").substr(3));  // not "of "
  Fill(text, "{gain limits}", LimitsPhrase(MenuGainLimits_dBi(), "more than", "less than"));
  // A build without GeographicLib does not offer WGS84: the option's lines are left out.
  if (!Wgs84Available()) {
    // The cut runs from the option's own indent to the next line that starts with two blanks and
    // two dashes. Continuation lines are indented further, so they do not end it and go too.
    const std::size_t from = text.find("  --ellipsoid");
    const std::size_t to = text.find("\n  --", from + 1);
    // The length reaches one past `to`, so the line break goes with the cut and the next option
    // moves up without an empty line. If either end is not found, nothing is cut.
    if (from != std::string::npos && to != std::string::npos) text.erase(from, to + 1 - from);
  }
  return text;
}

}  // namespace brelix::commands
