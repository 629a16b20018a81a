// The options of `brelix profile`, each read strictly: a number in its range, a name of its list.
#include "commands/profile/profile_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <span>
#include <string_view>

#include "commands/common/command_stations.h"

namespace brelix::profile {

namespace {

// Turns the command line into a ProfileOptions, or into the text of the first error met. The
// option table maps each spelling to an Id, the reader yields items carrying that Id, and one loop
// either gives an item to the station gatherer or checks its value and stores it. Rules that
// involve several options wait until the loop is over, so the order of the arguments does not
// matter to them. The run relies on the ranges and station counts enforced here. The usage text
// repeats those ranges and names by hand and has to change along with them.
constexpr std::string_view kUsage =
    R"(Usage: brelix profile A B [options]
       brelix profile --pfl FILE [A B] [options]

The path from A to B over its terrain: the elevation profile along the great
circle, the Irregular Terrain Model's (Longley-Rice) median basic transmission
loss with its mode, horizons and warnings, the signal received, and the first
Fresnel zone's clearance.

A and B are stations as `brelix calc` takes them: locators, LAT,LON in any of
its forms, callsigns, or --city NAME.

Options
  --height-a M, --height-b M
                        antenna heights above the ground, 0.5 to 3000
                        (default 10)
  --freq MHZ            frequency, 20 to 20000 (default 432)
  --polarization vertical|horizontal
                        (default vertical)
  --ground average|poor|good|fresh-water|sea-water
                        (default average: 15, 0.005 S/m)
  --permittivity E, --conductivity S
                        the ground's constants, in place of --ground
  --refractivity N0     the sea-level refractivity, 250 to 400 (default 301)
  --climate NAME        equatorial, continental-subtropical,
                        maritime-subtropical, desert, continental-temperate
                        (default), maritime-temperate-land,
                        maritime-temperate-sea
  --percentages T,L,S   time, location and situation in percent
                        (default 50,50,50)
  --variability single|accidental|mobile|broadcast
                        (default accidental)
  --no-location-variability, --no-situation-variability
                        ITM's two switches
  --power W             transmit power (default 1)
  --gain-a DBI, --gain-b DBI
                        antenna gains (default 20, as the Menu's)
  --k K                 effective Earth radius factor for the Fresnel zone
                        (default 4/3)
  --step M              profile spacing in metres (default: the tiles' own)
  --dem DIR             the tiles' folder (default $BRELIX_DEM, else
                        $XDG_DATA_HOME/brelix/dem): N45E010.hgt, .hgt.zip,
                        GeoTIFF
  --missing-tiles sea   take a missing tile as sea level (and say so)
  --pfl FILE            the profile from a file in ITM's form (intervals,
                        spacing, heights)
  --cty FILE            the country file for callsigns
  --tsv                 the profile's points as tab-separated values, a header
                        line first
  --json                one JSON object
  -o, --output FILE     the profile's picture too: FILE.png, FILE.svg or
                        FILE.pdf
  -h, --help            this text
  --version             the version
)";

// These values travel as the plain int item.id and are cast back in ParseProfileOptions, so an
// option needs an entry here, a row in kOptions and a case in the switch.
enum class Id {
  kHelp,
  kVersion,
  kTsv,
  kJson,
  kHeightA,
  kHeightB,
  kFreq,
  kPolarization,
  kGround,
  kPermittivity,
  kConductivity,
  kRefractivity,
  kClimate,
  kPercentages,
  kVariability,
  kNoLocation,
  kNoSituation,
  kPower,
  kGainA,
  kGainB,
  kK,
  kStep,
  kDem,
  kMissingTiles,
  kPfl,
  kCity,
  kCty,
  kOutput,
};

// Rows are tied to their cases by Id and not by position, so they can be reordered freely. Flag
// rows take no value; Valued rows deliver theirs in item.value.
constexpr cli::OptionSpec kOptions[] = {
    cli::Flag("help", Id::kHelp, 'h'),
    cli::Flag("version", Id::kVersion),
    cli::Flag("tsv", Id::kTsv),
    cli::Flag("json", Id::kJson),
    cli::Valued("height-a", Id::kHeightA),
    cli::Valued("height-b", Id::kHeightB),
    cli::Valued("freq", Id::kFreq),
    cli::Valued("polarization", Id::kPolarization),
    cli::Valued("ground", Id::kGround),
    cli::Valued("permittivity", Id::kPermittivity),
    cli::Valued("conductivity", Id::kConductivity),
    cli::Valued("refractivity", Id::kRefractivity),
    cli::Valued("climate", Id::kClimate),
    cli::Valued("percentages", Id::kPercentages),
    cli::Valued("variability", Id::kVariability),
    cli::Flag("no-location-variability", Id::kNoLocation),
    cli::Flag("no-situation-variability", Id::kNoSituation),
    cli::Valued("power", Id::kPower),
    cli::Valued("gain-a", Id::kGainA),
    cli::Valued("gain-b", Id::kGainB),
    cli::Valued("k", Id::kK),
    cli::Valued("step", Id::kStep),
    cli::Valued("dem", Id::kDem),
    cli::Valued("missing-tiles", Id::kMissingTiles),
    cli::Valued("pfl", Id::kPfl),
    cli::Valued("city", Id::kCity),
    cli::Valued("cty", Id::kCty),
    cli::Valued("output", Id::kOutput, 'o'),
};

// The order is fixed by itm::Climate: the name at index i belongs to the value i + 1. Both
// ClimateText and the --climate case count on it.
constexpr std::string_view kClimateNames[] = {"equatorial",
                                              "continental-subtropical",
                                              "maritime-subtropical",
                                              "desert",
                                              "continental-temperate",
                                              "maritime-temperate-land",
                                              "maritime-temperate-sea"};

// The whole text must be a finite number: "10m" stops before the end, an empty text fails to
// parse, and "inf" or "nan" parses but is turned away by isfinite. A leading plus is skipped
// because from_chars does not accept one. The decimal separator is a point whatever the locale.
std::optional<double> Number(std::string_view text) {
  double value = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// The climate must be 1 to 7, as it indexes the name table after subtracting 1. Hyphens become
// spaces, so 2 gives "continental subtropical"; the two maritime temperate climates are then
// replaced whole, because their option names lack the word "over".
std::string ClimateText(itm::Climate climate) {
  std::string text(kClimateNames[static_cast<int>(climate) - 1]);
  for (char& c : text) c = c == '-' ? ' ' : c;
  if (climate == itm::Climate::maritime_temperate_over_land) text = "maritime temperate over land";
  if (climate == itm::Climate::maritime_temperate_over_sea) text = "maritime temperate over sea";
  return text;
}

// An empty result means success and a text means failure. Values are stored as they are met, so a
// repeated option leaves its last value, and after an error o may be partly filled and should not
// be used.
std::optional<std::string> ParseProfileOptions(std::span<const std::string_view> arguments,
                                               ProfileOptions& o) {
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  if (read.error) return *read.error;
  // Kept outside ProfileOptions because they record which options were given, which the stored
  // values cannot show: --ground average may store the same numbers as the defaults.
  bool tsv = false, json = false, ground = false, constants = false;
  commands::StationGatherer stations(static_cast<int>(Id::kCity));
  for (const cli::ArgumentItem& item : read.items) {
    // The gatherer sees each item first, and what it takes never reaches the switch; it is given
    // the Id of --city so that it can recognise that option.
    if (stations.Take(item)) continue;
    const std::string shown = item.name + " " + std::string(item.value);
    // Both ends are allowed: with 0.5 and 3000, "0.5" passes and "0.4" does not. Text that is no
    // number gives the same empty result, so the caller's one message has to cover both cases.
    auto ranged = [&](double low, double high, const char* what) -> std::optional<double> {
      const std::optional<double> v = Number(item.value);
      if (!v || *v < low || *v > high) return std::nullopt;
      (void)what;
      return v;
    };
    auto range_error = [&](const std::string& what) { return shown + ": " + what; };
    // A word of a few: a unique beginning names it too.
    auto refused = [&](std::span<const std::string_view> choices, const std::string& what) {
      // The choices are passed along with the full message, so the text can be built from the list
      // that was searched.
      return cli::RefusedValueText(item.name, item.value, choices, range_error(what));
    };
    switch (static_cast<Id>(item.id)) {
      case Id::kHelp:
        o.help = true;
        break;
      case Id::kVersion:
        o.version = true;
        break;
      case Id::kTsv:
        tsv = true;
        break;
      case Id::kJson:
        json = true;
        break;
      case Id::kHeightA:
      case Id::kHeightB: {
        const auto h = ranged(0.5, 3000.0, "height");
        if (!h) return range_error("an antenna height of 0.5 to 3000 m");
        (item.id == static_cast<int>(Id::kHeightA) ? o.itm.height_a_m : o.itm.height_b_m) = *h;
        break;
      }
      case Id::kFreq: {
        const auto f = ranged(20.0, 20000.0, "frequency");
        if (!f) return range_error("a frequency of ITM's 20 to 20000 MHz");
        o.itm.frequency_MHz = *f;
        break;
      }
      case Id::kPolarization: {
        static constexpr std::string_view kPolarizations[] = {"vertical", "horizontal"};
        const auto chosen = cli::ChooseValue(item.value, kPolarizations);
        if (!chosen) {
          return refused(kPolarizations, "the polarization is vertical or horizontal");
        }
        // The comparison is with the chosen list entry and not with item.value, which may be just
        // a beginning such as "h".
        o.itm.polarization =
            *chosen == "vertical" ? itm::Polarization::vertical : itm::Polarization::horizontal;
        break;
      }
      case Id::kGround: {
        static constexpr std::string_view kGroundNames[] = {"average", "poor", "good",
                                                            "fresh-water", "sea-water"};
        // Parallel to kGroundNames: the index of a name picks its constants, so "good" at index 2
        // gives kGoodGround. An entry added or moved in one array must be added or moved in the
        // other.
        static constexpr itm::GroundConstants kGrounds[] = {itm::kAverageGround, itm::kPoorGround,
                                                            itm::kGoodGround, itm::kFreshWater,
                                                            itm::kSeaWater};
        const auto chosen = cli::ChooseValue(item.value, kGroundNames);
        if (!chosen) {
          return refused(kGroundNames,
                         "the ground is average, poor, good, fresh-water or sea-water");
        }
        const itm::GroundConstants& g =
            kGrounds[std::find(std::begin(kGroundNames), std::end(kGroundNames), *chosen) -
                     std::begin(kGroundNames)];
        // One name sets both constants, while --permittivity and --conductivity set one each.
        // Mixed, the later option would silently overwrite part of the earlier, which is why the
        // check after the loop refuses the mixture.
        o.itm.permittivity = g.permittivity;
        o.itm.conductivity_S_per_m = g.conductivity_S_per_m;
        ground = true;
        break;
      }
      case Id::kPermittivity: {
        const auto e = ranged(1.0, 100.0, "permittivity");
        if (!e) return range_error("a relative permittivity of 1 to 100");
        // Given alone, this leaves the conductivity at the value it already had.
        o.itm.permittivity = *e;
        constants = true;
        break;
      }
      case Id::kConductivity: {
        const auto s = ranged(1e-6, 100.0, "conductivity");
        if (!s) return range_error("a conductivity of 0.000001 to 100 S/m");
        o.itm.conductivity_S_per_m = *s;
        constants = true;
        break;
      }
      case Id::kRefractivity: {
        const auto n = ranged(250.0, 400.0, "refractivity");
        if (!n) return range_error("a refractivity of 250 to 400 N-units");
        o.itm.refractivity_N0 = *n;
        break;
      }
      case Id::kClimate: {
        // A name, a unique beginning of one, or its number 1 to 7.
        const auto chosen = cli::ChooseValue(item.value, kClimateNames);
        int number = 0;
        // With a chosen name the loop finds its index, otherwise it compares the text with "1" to
        // "7" exactly. Thus "desert" matches at i = 3 and "4" matches there too, both giving 4,
        // while "04" matches nothing and leaves 0, the mark of no climate.
        for (int i = 0; i < 7; ++i) {
          if (chosen ? *chosen == kClimateNames[i] : item.value == std::to_string(i + 1)) {
            number = i + 1;
          }
        }
        if (number == 0) return refused(kClimateNames, "no such climate (see --help)");
        o.itm.climate = static_cast<itm::Climate>(number);
        break;
      }
      case Id::kPercentages: {
        double p[3];
        std::string_view rest = item.value;
        for (int i = 0; i < 3; ++i) {
          const auto comma = rest.find(',');
          // The first two numbers must be followed by a comma and the third must not. "50,90"
          // fails at i = 1 for want of a comma, and "50,50,50,50" fails at i = 2 because one is
          // left.
          if ((i < 2) != (comma != std::string_view::npos)) {
            return range_error("three percentages TIME,LOCATION,SITUATION");
          }
          const auto v = Number(rest.substr(0, comma));
          // Unlike the ranged values, the ends are excluded: 0 and 100 are both refused.
          if (!v || *v <= 0.0 || *v >= 100.0) {
            return range_error("each percentage more than 0 and less than 100");
          }
          p[i] = *v;
          rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        // Stored only when all three have passed, so a bad third number does not leave the first
        // two in the options.
        o.itm.percentages = {p[0], p[1], p[2]};
        break;
      }
      case Id::kVariability: {
        static constexpr std::string_view kModeNames[] = {"single", "accidental", "mobile",
                                                          "broadcast"};
        // Parallel to kModeNames in the same way as the ground tables: "mobile" at index 2 gives
        // VariabilityMode::mobile.
        static constexpr itm::VariabilityMode kModes[] = {
            itm::VariabilityMode::single_message, itm::VariabilityMode::accidental,
            itm::VariabilityMode::mobile, itm::VariabilityMode::broadcast};
        const auto chosen = cli::ChooseValue(item.value, kModeNames);
        if (!chosen) {
          return refused(kModeNames, "the variability is single, accidental, mobile or broadcast");
        }
        o.itm.variability.mode =
            kModes[std::find(std::begin(kModeNames), std::end(kModeNames), *chosen) -
                   std::begin(kModeNames)];
        break;
      }
      case Id::kNoLocation:
        o.itm.variability.without_location = true;
        break;
      case Id::kNoSituation:
        o.itm.variability.without_situation = true;
        break;
      case Id::kPower: {
        // The lower end is above zero because the run takes the logarithm of the power for the
        // received level.
        const auto w = ranged(1e-6, 1e7, "power");
        if (!w) return range_error("a power of 0.000001 to 10000000 W");
        o.power_W = *w;
        break;
      }
      case Id::kGainA:
      case Id::kGainB: {
        const auto g = ranged(-50.0, 80.0, "gain");
        if (!g) return range_error("a gain of -50 to 80 dBi");
        (item.id == static_cast<int>(Id::kGainA) ? o.gain_a_dBi : o.gain_b_dBi) = *g;
        break;
      }
      case Id::kK: {
        const auto k = ranged(0.1, 100.0, "k");
        if (!k) return range_error("an effective radius factor of 0.1 to 100");
        o.k = *k;
        break;
      }
      case Id::kStep: {
        const auto s = ranged(1.0, 10000.0, "step");
        if (!s) return range_error("a step of 1 to 10000 m");
        o.step_m = *s;
        break;
      }
      case Id::kDem:
        // An empty folder has to be refused here, since the run reads an empty o.dem as "not
        // given" and would quietly go on to the environment variables.
        if (item.value.empty()) return std::string("--dem needs a folder");
        o.dem = std::string(item.value);
        break;
      case Id::kMissingTiles: {
        // A list of one, so that this value is matched and refused in the same way as the longer
        // lists.
        static constexpr std::string_view kMissing[] = {"sea"};
        if (!cli::ChooseValue(item.value, kMissing))
          return refused(kMissing, "the only choice is sea");
      }
        o.missing_as_sea = true;
        break;
      case Id::kPfl:
        // An empty o.pfl means that the heights come from tiles, so an empty name would change the
        // source of the profile without a word.
        if (item.value.empty()) return std::string("--pfl needs a file");
        o.pfl = std::string(item.value);
        break;
      case Id::kOutput:
        // An empty o.picture means no picture is wanted, so an empty name is an error and not a
        // silent omission.
        if (item.value.empty()) return std::string("-o needs a file");
        o.picture = std::string(item.value);
        break;
      case Id::kCity:
        break;  // taken by the stations
      case Id::kCty:
        if (item.value.empty()) return std::string("--cty needs a file");
        o.cty = std::string(item.value);
        break;
    }
  }
  o.stations = stations.Stations();
  // Returns before the checks on combinations, so that --help needs no stations. A bad value met
  // in the loop has already returned its error, even with --help present.
  if (o.help || o.version) return std::nullopt;
  if (tsv && json) return std::string("--tsv and --json exclude each other");
  if (ground && constants)
    return std::string("--ground and --permittivity/--conductivity exclude each other");
  // At most one of the two is set by now; with neither, the form stays as it was in o on entry.
  if (tsv) o.form = Form::kTsv;
  if (json) o.form = Form::kJson;
  // Tiles can be sampled only between two known points, and the run indexes both stations without
  // checking the count again.
  if (o.pfl.empty() && o.stations.size() != 2) return std::string("give the two stations A and B");
  // A profile file carries its own heights and spacing, so stations are optional with it. A single
  // one is refused, since the length check and the azimuths take both ends.
  if (!o.pfl.empty() && o.stations.size() != 0 && o.stations.size() != 2) {
    return std::string("with --pfl give both stations A and B or neither");
  }
  return std::nullopt;
}

// A view of the static table that parsing itself uses, valid for the whole run of the program; a
// caller sees the same options that are accepted.
std::span<const cli::OptionSpec> ProfileOptionTable() {
  return kOptions;
}
std::string ProfileUsageText() {
  return std::string(kUsage);
}

}  // namespace brelix::profile
