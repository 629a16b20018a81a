// The command line of `brelix bearings` and its run.
#include "commands/bearings/bearings_command.h"

#include <optional>
#include <vector>

#include "base/cli/option_reader.h"
#include "commands/bearings/bearings_table.h"
#include "commands/bearings/call_areas.h"
#include "commands/common/command_stations.h"
#include "commands/common/country_data.h"
#include "commands/common/sun_fields.h"
#include "commands/common/unit_option.h"

namespace brelix::commands {

namespace {

// Parses the arguments, places FROM, builds a table of headings from it to the entities of the
// country file, and writes that table as text, TSV, JSON or a PDF. Parse settles the options and
// their conflicts; RunBearingsUnchecked then gathers the inputs, and any of them missing ends the
// run before output starts. Call areas go in while the table is built and sun times are added
// afterwards, so each form of output is made from the same finished table.
constexpr std::string_view kProgram = "brelix bearings: ";

constexpr std::string_view kUsage =
    R"(Usage: brelix bearings FROM [options]

The beam-heading table: every entity of the country file (cty.dat) with its
short-path and long-path heading and its distance from FROM, on the Menu's
sphere, as `brelix calc` gives them.

FROM is a position as `brelix calc` reads it (a locator, LAT,LON), a callsign
(DL1ABC, call:TEXT for a text that would read as a locator) or --city NAME.

Options
  --unit km|mi|nmi      distance unit (default km); JSON and TSV give
                        distance_km and, beside it, distance_mi or distance_nmi
  --sort prefix|name|heading|distance
                        order of the table (default prefix)
  --dxcc-only           leave out the entities of the WAE list only (marked '*')
  --areas               the large entities (K, VE, UA, VK, PY, JA, ...)
                        in their call areas (W1 to W0, ...), each at a place
  -o, --output FILE.pdf the table on paper, as many columns as fit at 6 pt
  --paper a4|a3|letter  the PDF's page (default a4)
  --city NAME           FROM from CITYDATA.TXT by its name, as calc takes it
  --tsv                 tab-separated values, a header line first
  --json                JSON Lines, one object per entity
  --sun                 the entity's UTC offset, sunrise and sunset (UTC) at its
                        position
  --date YYYY-MM-DD     the day of --sun (default today, UTC); implies --sun
  --cty FILE            the country file to read (default:
                        /usr/share/hamradio-files/cty.dat when installed, else
                        BRELIX's own copy); cty.csv beside it gives the ADIF
                        entity numbers
  -h, --help            this text
  --version             the version
An option's value may follow it (--unit mi) or be joined to it (--unit=mi), and
a value of a list may be shortened to a unique beginning (--sort=dist); -- ends
the options.
)";

// Standard output only; a PDF is chosen by a non-empty `output` in the options instead.
enum class Form { kText, kTsv, kJson };

// Once Parse succeeds without help or version, `stations` holds exactly one entry, which the run
// reads with front().
struct BearingsOptions {
  std::vector<StationArgument> stations;  // FROM, typed (a position may take several words)
  DistanceUnit unit = DistanceUnit::kKilometres;
  BearingsOrder order = BearingsOrder::kPrefix;
  bool dxcc_only = false;
  bool areas = false;
  std::string output;  // a PDF file
  // Empty when not given, so that --paper without -o can be refused; the default a4 is filled in
  // at printing.
  std::string paper;
  Form form = Form::kText;
  std::string cty;
  SunRequest sun;
  bool help = false;
  bool version = false;
};

// These numbers travel through kOptions and come back in each item, where Parse casts them; an
// option needs its entry in both places and a case in the switch.
enum class Id {
  kHelp,
  kVersion,
  kTsv,
  kJson,
  kDxccOnly,
  kUnit,
  kSort,
  kCountryFile,
  kAreas,
  kOutput,
  kPaper,
  kCity,
  kSun,
  kDate,
};
constexpr cli::OptionSpec kOptions[] = {
    cli::Flag("help", Id::kHelp, 'h'),
    cli::Flag("version", Id::kVersion),
    cli::Flag("tsv", Id::kTsv),
    cli::Flag("json", Id::kJson),
    cli::Flag("dxcc-only", Id::kDxccOnly),
    cli::Valued("unit", Id::kUnit),
    cli::Valued("sort", Id::kSort),
    cli::Valued("cty", Id::kCountryFile),
    cli::Flag("areas", Id::kAreas),
    cli::Valued("output", Id::kOutput, 'o'),
    cli::Valued("paper", Id::kPaper),
    cli::Valued("city", Id::kCity),
    cli::Flag("sun", Id::kSun),
    cli::Valued("date", Id::kDate),
};

// Five characters are the least that leave a name before the extension: "a.PDF" passes, ".pdf"
// alone does not. Only A to Z are lowered, by hand, so the locale has no say.
bool IsPdfName(std::string_view name) {
  if (name.size() < 5) return false;
  std::string extension(name.substr(name.size() - 4));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".pdf";
}

// Used both to match a value and to word its refusal. A name added here also needs a branch in
// OrderNamed, or it is matched and then still refused.
constexpr std::string_view kOrders[] = {"prefix", "name", "heading", "distance"};
constexpr std::string_view kPapers[] = {"a4", "a3", "letter"};

// Compares the full name that ChooseValue returns, not the typed value, so "dist" arrives here as
// "distance".
std::optional<BearingsOrder> OrderNamed(std::string_view value) {
  const std::optional<std::string_view> chosen = cli::ChooseValue(value, kOrders);
  if (!chosen) return std::nullopt;
  const std::string_view name = *chosen;
  if (name == "prefix") return BearingsOrder::kPrefix;
  if (name == "name") return BearingsOrder::kName;
  if (name == "heading") return BearingsOrder::kHeading;
  if (name == "distance") return BearingsOrder::kDistance;
  return std::nullopt;
}

// Returns the text of a usage error, or nothing when `o` is filled. Single values are checked as
// they are met, combinations after the loop, so the order of the options does not change the
// verdict.
std::optional<std::string> Parse(std::span<const std::string_view> arguments, BearingsOptions& o) {
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  if (read.error) return *read.error;
  // Kept apart from `o.form` so that giving both can be noticed; writing the form directly would
  // let the last one win.
  bool tsv = false, json = false;
  StationGatherer stations(static_cast<int>(Id::kCity));
  for (const cli::ArgumentItem& item : read.items) {
    // Typed words and --city both end here as stations, so the count after the loop covers the two
    // together.
    if (stations.Take(item)) continue;
    // The option and its value as the refusals below quote them.
    const std::string shown = item.name + " " + std::string(item.value);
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
      case Id::kDxccOnly:
        o.dxcc_only = true;
        break;
      case Id::kUnit: {
        std::string error;
        const std::optional<DistanceUnit> unit = ReadUnitOption(item, error);
        // The reason comes from the reader in `error`; `o.unit` keeps its default unless a unit
        // was read.
        if (!unit) return error;
        o.unit = *unit;
        break;
      }
      case Id::kSort: {
        const std::optional<BearingsOrder> order = OrderNamed(item.value);
        if (!order) {
          return cli::RefusedValueText(item.name, item.value, kOrders,
                                       shown + ": the order is prefix, name, heading or distance");
        }
        o.order = *order;
        break;
      }
      case Id::kCountryFile:
        if (item.value.empty()) return "--cty needs a file";
        o.cty = std::string(item.value);
        break;
      case Id::kAreas:
        o.areas = true;
        break;
      case Id::kOutput:
        // Refused here rather than at printing, so a wrong name costs no table.
        if (!IsPdfName(item.value)) return shown + ": the table's file is a PDF (FILE.pdf)";
        o.output = std::string(item.value);
        break;
      case Id::kPaper: {
        const std::optional<std::string_view> paper = cli::ChooseValue(item.value, kPapers);
        if (!paper) {
          return cli::RefusedValueText(item.name, item.value, kPapers,
                                       shown + ": the paper is a4, a3 or letter");
        }
        // Stores the full name from the list, so a shortened value reaches the printer completed.
        o.paper = std::string(*paper);
        break;
      }
      case Id::kCity:  // FROM, which the gatherer took
        break;
      case Id::kSun:
        o.sun.asked = true;
        break;
      case Id::kDate:
        // The whole sun request is handed over, not just a date, because --date also asks for the
        // sun columns.
        if (std::optional<std::string> error = ReadDateOption(item.value, o.sun)) return error;
        break;
    }
  }
  o.stations = stations.Stations();
  // Help and version skip the checks below, so they work without FROM; a bad value met in the loop
  // is still an error.
  if (o.help || o.version) return std::nullopt;
  if (tsv && json) return "--tsv and --json exclude each other";
  // The output file and the standard output forms are alternatives, and a PDF run returns before
  // the form is looked at.
  if (!o.output.empty() && (tsv || json)) return "a PDF table (-o) is neither --tsv nor --json";
  if (!o.paper.empty() && o.output.empty()) return "--paper is for a PDF table (-o FILE.pdf)";
  if (tsv) o.form = Form::kTsv;
  if (json) o.form = Form::kJson;
  if (o.stations.empty()) return "no position: give FROM";
  // Reached, for example, by a typed locator together with --city.
  if (o.stations.size() > 1) return "more than one position: give FROM only";
  return std::nullopt;
}

}  // namespace

namespace {

// Returns 2 for a usage error, 1 when the position, the country file, the call areas or the PDF
// fails, and 0 otherwise.
int RunBearingsUnchecked(std::span<const std::string_view> arguments,
                         const std::string& data_directory, TextOutput& out, TextOutput& err,
                         const PlaceFinder& cities, const TablePrinter& printer) {
  BearingsOptions options;
  if (const std::optional<std::string> error = Parse(arguments, options)) {
    err.Write(cli::UsageErrorText("brelix bearings", *error));
    err.Flush();
    return 2;
  }
  if (options.help || options.version) {
    out.Write(options.help ? std::string(kUsage) : cli::VersionText());
    out.Flush();
    return 0;
  }
  CountryData countries(CountryFileChoice{options.cty, data_directory});
  PlaceStations(options.stations, cities, countries);
  const StationArgument& from = options.stations.front();
  if (!from.reading.position) {
    // A typed FROM is quoted before the reason; for a city the reason stands alone.
    err.Write(std::string(kProgram) + (from.is_city ? "" : "FROM \"" + from.text + "\": ") +
              from.reading.error + "\n");
    err.Flush();
    return 1;
  }
  // The table lists this file's entities, so it is needed even when FROM is a locator and required
  // no country lookup.
  const country::CountryFile* file = countries.File();
  if (file == nullptr) {
    err.Write(std::string(kProgram) + countries.LoadError() + "\n");
    err.Flush();
    return 1;
  }
  // Declared outside the block because the table is built from a pointer to it further down.
  std::vector<CallArea> areas;
  if (options.areas) {
    // Without a data directory the bare file name is used, which is looked up in the current
    // directory; joining would have made it "/" plus the name.
    const CallAreaReading reading = LoadCallAreas(
        data_directory.empty() ? std::string(kCallAreaFileName)
                               : data_directory + "/" + std::string(kCallAreaFileName));
    if (!reading.areas) {
      err.Write(std::string(kProgram) + reading.error + "\n");
      err.Flush();
      return 1;
    }
    areas = *reading.areas;
    // Has to come before BearingsFrom, which works with the positions the areas hold by then.
    TakePositionsFromCountryFile(*file, areas);
  }
  const std::string label = from.label.empty() ? from.text : from.label;
  // A null pointer stands for a table without call areas, which differs from passing an empty
  // list.
  BearingsTable table =
      BearingsFrom(*from.reading.position, label, *file, options.unit, options.order,
                   options.dxcc_only, options.areas ? &areas : nullptr);
  // No day means that no sun times were asked for. Adding them before the output is chosen puts
  // them in the PDF as well.
  if (const std::optional<std::int64_t> day = SunDayOf(options.sun)) AddSunTimes(table, *day);
  if (!options.output.empty()) {
    // The text doubles as the state: a missing printer sets it, and a set text keeps the empty
    // printer from being called.
    std::string error;
    if (!printer) error = "this build prints no PDF";
    if (error.empty() && printer(BearingsPrinted(table), options.output,
                                 options.paper.empty() ? "a4" : options.paper, error)) {
      return 0;
    }
    err.Write(std::string(kProgram) + error + "\n");
    err.Flush();
    return 1;
  }
  // Reached only without -o. Parse has ruled out --tsv with --json, so one form is left, plain
  // text by default.
  switch (options.form) {
    case Form::kText:
      out.Write(BearingsText(table));
      break;
    case Form::kTsv:
      out.Write(BearingsTsv(table));
      break;
    case Form::kJson:
      out.Write(BearingsJson(table));
      break;
  }
  out.Flush();
  return 0;
}

}  // namespace

// The inner run is evaluated first, so EndOutput receives the final status after the table or
// message has been written.
int RunBearings(std::span<const std::string_view> arguments, const std::string& data_directory,
                TextOutput& out, TextOutput& err, const PlaceFinder& cities,
                const TablePrinter& printer) {
  return EndOutput(out, err, kProgram,
                   RunBearingsUnchecked(arguments, data_directory, out, err, cities, printer));
}

// Refers to the static table itself, so the span may be kept for the life of the program.
std::span<const cli::OptionSpec> BearingsOptionTable() {
  return kOptions;
}

// Gives callers a copy of the text that --help writes.
std::string BearingsUsageText() {
  return std::string(kUsage);
}

}  // namespace brelix::commands
