// The command line of `brelix log` and its run.
#include "commands/log/log_command.h"

#include <optional>
#include <vector>

#include "base/posix_io/output_file.h"
#include "commands/calc/geodesic_wgs84.h"
#include "commands/common/command_stations.h"
#include "commands/common/country_data.h"
#include "commands/log/log_qsos.h"
#include "commands/log/log_report.h"
#include "model/adif/adif_log.h"
#include "model/adif/log_edit.h"

namespace brelix::commands {
namespace {

// Reads the command line, places the QSOs of one log and writes a report and, with -o, the log
// again with fields filled in. Parse turns the arguments into LogOptions or a usage error, and
// nothing is read before it succeeds. RunLogUnchecked then settles --from, reads the log, passes
// the records to PlaceQsos and feeds the placed QSOs both to the edit and to the report. The log's
// bytes are kept to the end, since the edit works on them. A broken record sets the status to 1
// without stopping the run.
constexpr std::string_view kProgram = "brelix log: ";

constexpr std::string_view kUsage =
    R"(Usage: brelix log FILE [options]

The distance and the short-path heading of every QSO of an ADIF log (FILE.adi,
or FILE.adx in ADIF's XML form; - for standard input), on the Menu's sphere as
`brelix calc` gives them.

Each QSO's own station is read from MY_LAT/MY_LON (ADIF's "N051 30.456" form) or
MY_GRIDSQUARE, else it is --from; the other station from LAT/LON or GRIDSQUARE,
else from its CALL through the country file (cty.dat). What was used is said
for each QSO.

Options
  --from POSITION       the own station of the QSOs whose log gives none: a
                        locator, LAT,LON or a callsign, as `brelix calc` reads
                        them
  -o, --output OUT      write the log again to OUT with DISTANCE (km) and ANT_AZ
                        (degrees), and with COUNTRY, DXCC, CQZ, ITUZ and CONT
                        from the country file, each where the QSO has none;
                        every other byte is kept as it was
  --overwrite           with -o: replace those fields where the QSO has them too
  --json                JSON Lines, one object per QSO
  --tsv                 tab-separated values, a header line first
  --ellipsoid sphere|wgs84
                        the Menu's sphere (default) or geodesics on WGS84
                        (GeographicLib)
  --cty FILE            the country file (default: the system's
                        /usr/share/hamradio-files/cty.dat, else BRELIX's own
                        copy)
  -h, --help            this text
  --version             the version
Without --json or --tsv a summary: QSOs read, placed and not placed and why, per
band the longest QSO, the QSOs per continent and per 30 degrees of heading.
Exit status: 0 the log was read (and written), 1 a record is broken or a file
cannot be read or written (the other records are still read and written), 2 a
usage error.
)";

enum class Form { kSummary, kJson, kTsv };

// An empty `output` or `cty` means not given, which is unambiguous because Parse refuses an empty
// value for either. `from` is an optional instead, as Parse lets an empty --from through to be
// judged as a position.
struct LogOptions {
  std::string file;
  std::optional<std::string> from;
  std::string output;
  bool overwrite = false;
  bool wgs84 = false;
  Form form = Form::kSummary;
  std::string cty;
  bool help = false, version = false;
};

// The ids of the rows in kOptions. Parse casts an item's id back to this type only after it has
// set the operands aside, which carry cli::kOperand and have no value here.
enum class Id {
  kHelp,
  kVersion,
  kTsv,
  kJson,
  kFrom,
  kOutput,
  kOverwrite,
  kEllipsoid,
  kCountryFile
};
constexpr cli::OptionSpec kOptions[] = {
    cli::Flag("help", Id::kHelp, 'h'),
    cli::Flag("version", Id::kVersion),
    cli::Flag("tsv", Id::kTsv),
    cli::Flag("json", Id::kJson),
    cli::Valued("from", Id::kFrom),
    cli::Valued("output", Id::kOutput, 'o'),
    cli::Flag("overwrite", Id::kOverwrite),
    cli::Valued("ellipsoid", Id::kEllipsoid),
    cli::Valued("cty", Id::kCountryFile),
};

// Returns the usage error, or nothing when `o` can be used. A bad value returns from inside the
// loop; the rules that join several options wait until every item is seen, so the order on the
// command line does not matter to them.
std::optional<std::string> Parse(std::span<const std::string_view> arguments, LogOptions& o) {
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  if (read.error) return *read.error;
  // Kept apart from o.form so that --tsv with --json can be told from either alone; the same flag
  // given twice is no conflict.
  bool tsv = false, json = false;
  std::vector<std::string_view> files;
  for (const cli::ArgumentItem& item : read.items) {
    const std::string shown = item.name + " " + std::string(item.value);
    if (item.id == cli::kOperand) {
      files.push_back(item.value);
      continue;
    }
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
      case Id::kFrom:
        o.from = std::string(item.value);
        break;
      case Id::kOutput:
        if (item.value.empty()) return "-o needs a file";
        o.output = std::string(item.value);
        break;
      case Id::kOverwrite:
        o.overwrite = true;
        break;
      case Id::kEllipsoid: {
        static constexpr std::string_view kModels[] = {"sphere", "wgs84"};
        const std::optional<std::string_view> model = cli::ChooseValue(item.value, kModels);
        if (!model)
          return cli::RefusedValueText(item.name, item.value, kModels, shown + ": sphere or wgs84");
        // Compared with the chosen name, not the typed text. The last --ellipsoid counts: a later
        // sphere takes back an earlier wgs84.
        o.wgs84 = *model == "wgs84";
        if (o.wgs84 && !Wgs84Available()) {
          return "--ellipsoid wgs84 is not available: this build has no GeographicLib";
        }
        break;
      }
      case Id::kCountryFile:
        if (item.value.empty()) return "--cty needs a file";
        o.cty = std::string(item.value);
        break;
    }
  }
  // Asked before the checks below, so that --help needs no FILE. A bad option value has already
  // returned from the loop and goes before the help.
  if (o.help || o.version) return std::nullopt;
  if (tsv && json) return "--tsv and --json exclude each other";
  if (tsv) o.form = Form::kTsv;
  if (json) o.form = Form::kJson;
  if (files.empty()) return "no log: give FILE (- for standard input)";
  if (files.size() > 1) return "more than one log: give one FILE";
  o.file = std::string(files.front());
  if (o.overwrite && o.output.empty()) return "--overwrite goes with -o OUT";
  return std::nullopt;
}

// Returns 1 so that a caller can end the run with it in one statement; the writing of OUT uses it
// for the message alone and sets the status itself.
int Fail(TextOutput& err, const std::string& message) {
  err.Write(std::string(kProgram) + message + "\n");
  err.Flush();
  return 1;
}

int RunLogUnchecked(std::span<const std::string_view> arguments, const LogReader& read,
                    const std::string& data_directory, TextOutput& out, TextOutput& err) {
  LogOptions options;
  if (const std::optional<std::string> error = Parse(arguments, options)) {
    err.Write(cli::UsageErrorText("brelix log", *error));
    err.Flush();
    return 2;
  }
  if (options.help || options.version) {
    out.Write(options.help ? LogUsageText() : cli::VersionText());
    out.Flush();
    return 0;
  }
  // This only stores the choice of file. The country file is read once, at the first question put
  // to `countries`, whether that comes from a callsign or from File() below.
  CountryData countries(CountryFileChoice{options.cty, data_directory});
  LogPlacing placing;
  placing.wgs84 = options.wgs84;
  // --from is settled before the log is read, so a text that gives no position, or more than one
  // station, ends the run before any QSO is placed.
  if (options.from) {
    std::vector<StationArgument> stations;
    AppendTypedStations({std::string_view(*options.from)}, stations);
    PlaceStations(stations, {}, countries);
    if (stations.size() != 1 || !stations.front().reading.position) {
      const std::string why = stations.empty() ? "not a position" : stations.front().reading.error;
      return Fail(err, "--from \"" + *options.from + "\": " + why);
    }
    placing.from = stations.front().reading.position;
  }
  const std::string shown_name = options.file == "-" ? "standard input" : options.file;
  const LogBytes bytes = read(options.file);
  // `read` tells a failure, not empty bytes: an empty log goes on to the reader.
  if (!bytes.read) return Fail(err, shown_name + ": " + bytes.error);
  // By its first bytes, whatever its name: loggers name their files as they please.
  const adif::LogReading reading = adif::ReadLog(bytes.bytes);
  int status = 0;
  std::string messages;
  for (const std::string& problem : reading.problems) {
    messages += std::string(kProgram) + shown_name + ": " + problem + "\n";
    status = 1;
  }
  // A broken record stays in reading.records, so besides this message it gets a row from
  // PlaceQsos, with the problem as its error.
  for (const adif::Record& record : reading.records) {
    if (record.problem.empty()) continue;
    messages += std::string(kProgram) + shown_name + ": " + record.problem + "\n";
    status = 1;
  }
  err.Write(messages);
  err.Flush();
  const std::vector<PlacedQso> qsos = PlaceQsos(reading, placing, countries);
  // File() loads the country file if no QSO has asked for it yet, so the message appears even for
  // a log without a single CALL.
  if (countries.File() == nullptr) {
    // Without the country file the QSOs with positions are still placed.
    err.Write(std::string(kProgram) + countries.LoadError() + "\n");
    err.Flush();
  }
  if (!options.output.empty()) {
    // The whole new text is built before OUT is opened and comes from the bytes in memory, so it
    // no longer depends on the input file, even where OUT names the same one.
    const std::string written =
        adif::EditLog(bytes.bytes, reading, LogEdits(qsos),
                      options.overwrite ? adif::Existing::kReplace : adif::Existing::kKeep);
    posix_io::OutputFile file(options.output);
    // The steps run in this order and the first failure skips the rest. The report below is still
    // written then, with status 1.
    if (!file.Opened() || !file.Write(written) || !file.Finish()) {
      Fail(err, "cannot write " + options.output + ": " + file.ErrorText());
      status = 1;
    }
  }
  switch (options.form) {
    case Form::kSummary:
      out.Write(LogSummary(shown_name, qsos));
      break;
    case Form::kJson:
      out.Write(LogJson(qsos));
      break;
    case Form::kTsv:
      out.Write(LogTsv(qsos));
      break;
  }
  out.Flush();
  return status;
}

}  // namespace

int RunLog(std::span<const std::string_view> arguments, const LogReader& read,
           const std::string& data_directory, TextOutput& out, TextOutput& err) {
  // The run is an argument of this call, so it is over before EndOutput starts on the two streams
  // and the status.
  return EndOutput(out, err, kProgram, RunLogUnchecked(arguments, read, data_directory, out, err));
}

// The span views a table of static storage, so it stays valid for the life of the program.
std::span<const cli::OptionSpec> LogOptionTable() {
  return kOptions;
}

// Without GeographicLib the --ellipsoid entry is cut from the text. `from` is the start of the
// entry and `to` the line break before the next option; the entry's further lines are indented
// deeper and do not match. Erasing to + 1 - from characters takes that line break too, so --cty
// moves up into the entry's place. Unless both ends are found the text stays whole, so a new
// layout of kUsage has to keep the two-space indent of the options.
std::string LogUsageText() {
  std::string text(kUsage);
  if (!Wgs84Available()) {
    const std::size_t from = text.find("  --ellipsoid");
    const std::size_t to = text.find("\n  --", from + 1);
    if (from != std::string::npos && to != std::string::npos) text.erase(from, to + 1 - from);
  }
  return text;
}

}  // namespace brelix::commands
