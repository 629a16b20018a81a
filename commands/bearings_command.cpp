// The command line of `brelix bearings` and its run.
#include "commands/bearings_command.h"

#include <optional>
#include <vector>

#include "commands/bearings_table.h"
#include "commands/country_data.h"
#include "commands/station_text.h"

namespace brelix::commands {

namespace {

constexpr std::string_view kProgram = "brelix bearings: ";

constexpr std::string_view kUsage =
    R"(Usage: brelix bearings FROM [options]

The beam-heading table: every entity of the country file (cty.dat) with its short-path and
long-path heading and its distance from FROM, on the Menu's sphere, as `brelix calc` gives them.

FROM is a position as `brelix calc` reads it (a locator, LAT,LON) or a callsign (DL1ABC,
call:TEXT for a text that would read as a locator).

Options
  --unit km|mi|nmi      distance unit (default km)
  --sort prefix|name|heading|distance
                        order of the table (default prefix)
  --dxcc-only           leave out the entities of the WAE list only (marked '*')
  --tsv                 tab-separated values, a header line first
  --json                JSON Lines, one object per entity
  --cty FILE            the country file to read (default: /usr/share/hamradio-files/cty.dat
                        when installed, else the copy beside the program); cty.csv beside it
                        gives the ADIF entity numbers
  -h, --help            this text
)";

enum class Form { kText, kTsv, kJson };

// from is a view into the caller's arguments, so their text must outlive this struct; cty is a
// copy. An empty cty stands for no --cty on the command line, which is why Parse refuses an empty
// value for it.
struct BearingsOptions {
  std::optional<std::string_view> from;
  DistanceUnit unit = DistanceUnit::kKilometres;
  BearingsOrder order = BearingsOrder::kPrefix;
  bool dxcc_only = false;
  Form form = Form::kText;
  std::string cty;
  bool help = false;
};

// Returns the message of the first fault met, or nothing when the run may go on. With o.help set,
// nothing is returned even if o.from is empty, so the caller must look at help before it reads
// from.
std::optional<std::string> Parse(std::span<const std::string_view> arguments, BearingsOptions& o) {
  bool tsv = false, json = false, options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // A position may itself begin with a minus sign: "-33.9,151.2" and "-.5,10" are taken as FROM
    // because a digit or a point follows the dash, while "-h" goes on to the options. After "--"
    // everything is a position.
    if (options_ended || !argument.starts_with("-") || argument == "-" ||
        (argument.size() > 1 &&
         (argument[1] == '.' || (argument[1] >= '0' && argument[1] <= '9')))) {
      if (o.from) return "more than one position: give FROM only";
      o.from = argument;
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string_view> value;
    // Only the first '=' splits, so "--cty=a=b.dat" names the file "a=b.dat". "--cty=" gives a
    // value that is present but empty, which is not the same as a missing one.
    if (const auto equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    if (name == "-h" || name == "--help" || name == "--tsv" || name == "--json" ||
        name == "--dxcc-only") {
      if (value) return std::string(name) + " takes no value";
      if (name == "-h" || name == "--help") o.help = true;
      tsv = tsv || name == "--tsv";
      json = json || name == "--json";
      o.dxcc_only = o.dxcc_only || name == "--dxcc-only";
      continue;
    }
    // Checked before a value is looked for, so that an unknown option at the end is reported as
    // unknown and not as lacking a value.
    if (name != "--unit" && name != "--sort" && name != "--cty") {
      return "unknown option " + std::string(name);
    }
    if (!value) {
      if (i + 1 == arguments.size()) return std::string(name) + " needs a value";
      // The next argument is the value even if it begins with a dash; stepping i past it keeps the
      // loop from reading it again as an option or as FROM.
      value = arguments[++i];
    }
    // Both spellings give the same message: "--unit=yd" and "--unit yd" are each shown as "--unit
    // yd". When an option is repeated, the last value stands.
    const std::string shown = std::string(name) + " " + std::string(*value);
    if (name == "--unit") {
      if (*value == "km") {
        o.unit = DistanceUnit::kKilometres;
      } else if (*value == "mi") {
        o.unit = DistanceUnit::kStatuteMiles;
      } else if (*value == "nmi") {
        o.unit = DistanceUnit::kNauticalMiles;
      } else {
        return shown + ": the unit is km, mi or nmi";
      }
    } else if (name == "--sort") {
      if (*value == "prefix") {
        o.order = BearingsOrder::kPrefix;
      } else if (*value == "name") {
        o.order = BearingsOrder::kName;
      } else if (*value == "heading") {
        o.order = BearingsOrder::kHeading;
      } else if (*value == "distance") {
        o.order = BearingsOrder::kDistance;
      } else {
        return shown + ": the order is prefix, name, heading or distance";
      }
    } else {
      if (value->empty()) return "--cty needs a file";
      o.cty = std::string(*value);
    }
  }
  // Help excuses a missing FROM and --tsv beside --json, but not a fault met in the loop: "--help
  // --bogus" is still an error.
  if (o.help) return std::nullopt;
  if (tsv && json) return "--tsv and --json exclude each other";
  if (tsv) o.form = Form::kTsv;
  if (json) o.form = Form::kJson;
  if (!o.from) return "no position: give FROM";
  return std::nullopt;
}

}  // namespace

// Returns 2 for a faulty command line, 1 when FROM cannot be read or there is no country file, and
// 0 once the help or the table is written. Errors go to err alone, so out carries nothing but the
// help or the table.
int RunBearings(std::span<const std::string_view> arguments, const std::string& data_directory,
                TextOutput& out, TextOutput& err) {
  BearingsOptions options;
  if (const std::optional<std::string> error = Parse(arguments, options)) {
    err.Write(std::string(kProgram) + *error + "\nTry 'brelix bearings --help'.\n");
    err.Flush();
    return 2;
  }
  if (options.help) {
    out.Write(kUsage);
    out.Flush();
    return 0;
  }
  CountryData countries(CountryFileChoice{options.cty, data_directory});
  // FROM is read before the file is checked, so a FROM that fails is reported with its own error,
  // ahead of LoadError.
  const StationReading from = ReadStation(*options.from, countries);
  if (!from.station) {
    err.Write(std::string(kProgram) + "FROM \"" + std::string(*options.from) + "\": " + from.error +
              "\n");
    err.Flush();
    return 1;
  }
  const country::CountryFile* file = countries.File();
  if (file == nullptr) {
    err.Write(std::string(kProgram) + countries.LoadError() + "\n");
    err.Flush();
    return 1;
  }
  // The rows point at the entities of *file, so the file must stay loaded until the table is
  // written out below.
  const BearingsTable table = BearingsFrom(from.station->position, from.station->label, *file,
                                           options.unit, options.order, options.dxcc_only);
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

std::string BearingsUsageText() {
  return std::string(kUsage);
}

}  // namespace brelix::commands
