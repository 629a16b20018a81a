// The command line of `brelix map`: positions and options in, one picture file out.
#include "commands/map/map_command.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <map>
#include <optional>

#include "base/cli/option_reader.h"
#include "base/posix_io/data_folder.h"
#include "base/posix_io/regular_file.h"
#include "commands/common/city_lookup.h"
#include "commands/common/command_stations.h"
#include "commands/common/country_data.h"
#include "commands/common/unit_option.h"
#include "commands/log/log_command.h"
#include "commands/log/log_qsos.h"
#include "commands/map/coastline_file.h"
#include "commands/map/map_command_options.h"
#include "commands/map/map_file.h"
#include "commands/map/map_picture.h"
#include "commands/map/menu_figures.h"
#include "commands/map/utc_time.h"

namespace brelix::map {
namespace {

// Turns the arguments of `brelix map` into one request for a great-circle map, and that into a
// picture file or PNG bytes. The arguments are first read into plain options; the stations are
// then placed, the log's QSOs added and the coastlines loaded, and only after that is anything
// drawn. The order matters: the log step reads the position that placing the stations filled in,
// and it may put a new centre at the front of the list, whose first entry becomes the centre
// afterwards. Helpers report failure by an empty result or false with the reason in `error`;
// RunMapCommand alone turns that into an exit status, 2 for bad arguments and 1 for the rest.
constexpr const char* kCityFileName = "CITYDATA.TXT";  // in the data folder

// What the command line asked for, before any file is read. An empty string or an empty optional
// means that the option was not given, which the later checks rely on. `print` is both the option
// and the final choice of colours, since a PDF may turn it on without --print.
struct MapOptions {
  std::vector<commands::StationArgument> stations;  // the first is the centre
  std::string output;
  int size_px = 1024;
  DistanceUnit unit = DistanceUnit::kKilometres;
  std::optional<std::int64_t> time_utc_s;
  bool time_without_zone = false;  // --time gave no zone: read as UTC, which the user is told
  bool grid = false;
  std::string paper;  // its name, read with --landscape at the end
  bool landscape = false;
  bool print = false, screen = false;
  LongPathStyle long_path = LongPathStyle::kDashed;
  bool prefixes = false;
  std::string country_file;  // --cty, for callsigns
  std::string log;           // --log FILE: its QSOs drawn from the centre
  std::string from;          // --from: the centre, the stations given all targets then
  bool help = false;
  bool version = false;
};

// The standard output as the map file: a PNG.
constexpr std::string_view kStandardOutput = "-";

// The whole text must be a number: from_chars stops at the first character it cannot use, so
// "600px" gives 600 with the pointer short of the end and is refused. Empty text, a leading blank
// or plus sign, and a value too large for int give nothing either. A minus sign is accepted, so
// the caller has to check the range.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

using Id = MapOptionId;

// Reads the options; a usage error's text in `error`.
std::optional<MapOptions> ParseMapArguments(const std::vector<std::string_view>& arguments,
                                            std::int64_t now_unix_s, std::string& error) {
  // An option given twice takes its last value, since each case simply overwrites the field.
  // Checks that involve more than one option wait until after the loop, so the order of the
  // options on the command line does not matter to them.
  MapOptions o;
  const cli::ReadArguments read = cli::ReadOptions(arguments, kMapOptions);
  if (read.error) {
    error = *read.error;
    return std::nullopt;
  }
  // Stations may be typed bare or given by --city, and the gatherer collects both kinds. It is
  // told the id of --city so that it can tell that option from the ones handled below.
  commands::StationGatherer stations(static_cast<int>(Id::kCity));
  for (const cli::ArgumentItem& item : read.items) {
    // An item that the gatherer takes is a station or part of one and must not reach the switch,
    // whose cases are for options only.
    if (stations.Take(item)) continue;
    const std::string_view v = item.value;
    switch (static_cast<Id>(item.id)) {
      // Help and version only set a flag here and the loop goes on, so `--help --size x` is still
      // a usage error about the size.
      case Id::kHelp:
        o.help = true;
        break;
      case Id::kVersion:
        o.version = true;
        break;
      case Id::kOutput:
        o.output = std::string(v);
        break;
      case Id::kSize: {
        const std::optional<int> n = WholeNumber(v);
        // The optional is tested before it is read, so text that is not a number and a number out
        // of range share one message. Both limits are themselves allowed.
        if (!n || *n < kMinimumSize_px || *n > kMaximumSize_px) {
          error = "--size takes a width in pixels from " + std::to_string(kMinimumSize_px) +
                  " to " + std::to_string(kMaximumSize_px) + ", not '" + std::string(v) + "'";
          return std::nullopt;
        }
        o.size_px = *n;
        break;
      }
      case Id::kUnit: {
        const std::optional<DistanceUnit> unit = commands::ReadUnitOption(item, error);
        if (!unit) return std::nullopt;
        o.unit = *unit;
        break;
      }
      case Id::kTime: {
        // Starts as true because "now" never passes through ReadUtcTime and needs no zone. The
        // flag is stored anew for each --time, so a later `--time now` also clears the note that
        // an earlier time without a zone would have caused.
        bool zone_given = true;
        o.time_utc_s =
            v == "now" ? std::optional<std::int64_t>(now_unix_s) : ReadUtcTime(v, &zone_given);
        if (!o.time_utc_s) {
          error =
              "--time takes now or an ISO 8601 time such as 2026-12-22T06:00Z or "
              "2026-12-22T07:00+01:00, not '" +
              std::string(v) + "'";
          return std::nullopt;
        }
        o.time_without_zone = !zone_given;
        break;
      }
      case Id::kGrid:
        o.grid = true;
        break;
      case Id::kPaper: {
        static constexpr std::string_view kPapers[] = {"a4", "a3", "letter"};
        // The name chosen from the list is kept, not the text typed, because PaperNamed later
        // looks it up without checking for failure.
        const std::optional<std::string_view> paper = cli::ChooseValue(v, kPapers);
        if (!paper) {
          error =
              cli::RefusedValueText(item.name, v, kPapers,
                                    "--paper takes a4, a3 or letter, not '" + std::string(v) + "'");
          return std::nullopt;
        }
        o.paper = std::string(*paper);
        break;
      }
      case Id::kLandscape:
        o.landscape = true;
        break;
      case Id::kPrint:
        o.print = true;
        break;
      case Id::kScreen:
        o.screen = true;
        break;
      case Id::kPrefixes:
        o.prefixes = true;
        break;
      case Id::kLongPath: {
        static constexpr std::string_view kStyles[] = {"none", "dashed", "solid"};
        const std::optional<std::string_view> style = cli::ChooseValue(v, kStyles);
        if (!style) {
          error = cli::RefusedValueText(
              item.name, v, kStyles,
              "--long-path takes none, dashed or solid, not '" + std::string(v) + "'");
          return std::nullopt;
        }
        // Compares with the full names, so this relies on ChooseValue returning the entry of
        // kStyles. Anything that is neither none nor dashed counts as solid: a style added to the
        // list needs a branch of its own here.
        o.long_path = *style == "none"     ? LongPathStyle::kNone
                      : *style == "dashed" ? LongPathStyle::kDashed
                                           : LongPathStyle::kSolid;
        break;
      }
      case Id::kCity:  // a station, which the gatherer took
        break;
      case Id::kLog:
        // An empty value is refused at once because an empty `log` means that no log was given;
        // the option would otherwise be dropped silently. The same holds for --from and --cty
        // below.
        if (v.empty()) {
          error = "--log needs a file";
          return std::nullopt;
        }
        o.log = std::string(v);
        break;
      case Id::kFrom:
        if (v.empty()) {
          error = "--from needs a position";
          return std::nullopt;
        }
        o.from = std::string(v);
        break;
      case Id::kCountryFile:
        if (v.empty()) {
          error = "--cty needs a file";
          return std::nullopt;
        }
        o.country_file = std::string(v);
        break;
    }
  }
  // Taken only after the loop, since a position with blanks may be spread over several arguments.
  o.stations = stations.Stations();
  // With --from JO62 and the typed stations W1AW and JN48, the list becomes JO62, W1AW, JN48: the
  // centre is the first entry, as it is without --from, and the code after this needs no second
  // case for it.
  if (!o.from.empty()) {
    // The centre first, as FROM is when typed first.
    std::vector<commands::StationArgument> centre;
    commands::AppendTypedStations({std::string_view(o.from)}, centre);
    o.stations.insert(o.stations.begin(), centre.begin(), centre.end());
  }
  // Leaves before the checks below, so that help and version need neither a station nor a map
  // file.
  if (o.help || o.version) return o;
  if (o.stations.empty() && o.log.empty()) {  // with --log the centre may come from the log
    error = "no station: give FROM (and the stations TO)";
    return std::nullopt;
  }
  // An empty -o value ends up here too and gets the same message as a missing option.
  if (o.output.empty()) {
    error = "no map file: give -o FILE.png, FILE.svg, FILE.pdf or - (a PNG on standard output)";
    return std::nullopt;
  }
  // The dash has no ending to tell the format by, so it is settled as PNG here. --paper and
  // --landscape are therefore refused with it just as they are for a .png file.
  const std::optional<PictureFormat> format =
      o.output == kStandardOutput ? PictureFormat::Png : FormatOfPath(o.output);
  if (!format) {
    error = "the map file must end in .png, .svg or .pdf: " + o.output;
    return std::nullopt;
  }
  if ((!o.paper.empty() || o.landscape) && *format != PictureFormat::Pdf) {
    error =
        std::string(o.landscape ? "--landscape" : "--paper") + " is for a PDF map (-o FILE.pdf)";
    return std::nullopt;
  }
  // Must come before the PDF default below, which sets `print` itself. With --screen-palette on a
  // PDF that default is skipped and `print` stays false.
  if (o.print && o.screen) {
    error = "--print and --screen-palette exclude each other";
    return std::nullopt;
  }
  // Paper takes the print's colours unless the screen's are asked for.
  if (*format == PictureFormat::Pdf && !o.screen) o.print = true;
  return o;
}

// Each station of the command line as a map station; a message in `error` for the first that
// is not a position or not a known city.
std::optional<std::vector<MapStation>> ReadStations(MapOptions& o, const MapDataFiles& files,
                                                    commands::CountryData& countries,
                                                    std::string& error) {
  // Writes each reading into the options' own list, which is why they are passed by a reference
  // that can change. AddLog later takes the centre's position from that same list, so this has to
  // run first.
  commands::PlaceStations(o.stations, commands::CityFinder(files.city_path), countries);
  std::vector<MapStation> stations;
  for (const commands::StationArgument& s : o.stations) {
    // Stops at the first station without a position, so one bad TO refuses the whole map. A city's
    // error stands by itself, while any other is put after the text as typed, so the user sees
    // which argument is meant.
    if (!s.reading.position) {
      error =
          s.is_city ? s.reading.error : "'" + s.text + "' is not a position: " + s.reading.error;
      return std::nullopt;
    }
    const commands::Position& p = *s.reading.position;
    // A locator that came with the reading is kept as it is; one is worked out from the position
    // only where there is none. It also serves as the label when the station has no label of its
    // own. The order of the stations is kept, so the first is still the centre.
    const std::string locator = s.reading.locator.empty() ? MenuLocator(p) : s.reading.locator;
    stations.push_back({p, s.label.empty() ? locator : s.label, locator});
  }
  return stations;
}

// The centre found from a log has no typed text to show, so its locator is its label as well.
MapStation StationAt(const commands::Position& p) {
  const std::string locator = MenuLocator(p);
  return {p, locator, locator};
}

// The log's placed QSOs and their bands on the request; the centre, where no station was given,
// the log's most common own station. False with the reason in `error` when the log cannot be
// read or no QSO of it is placed and there is no centre.
bool AddLog(const MapOptions& o, commands::CountryData& countries,
            std::vector<MapStation>& stations, MapRequest& request, std::string& error,
            std::string& warnings) {
  // Reads at most kLogMaxBytes; a failure leaves `bytes` empty and its reason in `error`.
  const posix_io::WholeFile file = posix_io::ReadWholeFile(o.log, commands::kLogMaxBytes);
  if (!file.bytes) {
    error = o.log + ": " + file.error;
    return false;
  }
  // A view of the bytes held by `file`, not a copy, so `file` must outlive its use.
  const std::string_view bytes(reinterpret_cast<const char*>(file.bytes->data()),
                               file.bytes->size());
  commands::LogPlacing placing;
  // The first station is the --from position here, because the parser put it in front and
  // ReadStations has already placed it. Without --from the field is left alone, and each QSO's own
  // station decides.
  if (!o.from.empty()) placing.from = o.stations.front().reading.position;
  std::vector<std::string> problems;
  const std::vector<commands::PlacedQso> qsos =
      commands::PlaceLog(bytes, placing, countries, problems);
  // Problems with the log are warnings and do not stop the map. They are appended, so a note
  // already there about the time zone is kept.
  for (const std::string& problem : problems)
    warnings += "brelix map: " + o.log + ": " + problem + "\n";
  if (o.from.empty()) {
    // The own station most QSOs were made from, the first of equals; the stations typed are
    // the targets.
    std::map<std::string, std::pair<std::size_t, const commands::PlacedQso*>> counts;
    // Points into `qsos`, which is const and stays unchanged for the rest of the function, so the
    // pointers in `counts` and `best` remain valid.
    const commands::PlacedQso* best = nullptr;
    std::size_t most = 0;
    for (const commands::PlacedQso& q : qsos) {
      if (!q.placed()) continue;
      // Own stations are grouped by locator, so slightly different coordinates that give the same
      // locator count as one. A new key starts at zero with a null pointer, and its first QSO is
      // remembered to supply the exact position of the centre.
      auto& [count, first] = counts[commands::QsoLocator(*q.own)];
      if (count++ == 0) first = &q;
      // The comparison is strict, so the locator that reaches the highest count first keeps the
      // lead: for own stations A, B, B, A, B gets to 2 first and A's later 2 does not replace it.
      if (count > most) {
        most = count;
        best = first;
      }
    }
    if (best == nullptr) {
      error = o.log + ": no QSO has its own station (MY_GRIDSQUARE, MY_LAT/MY_LON): give --from";
      return false;
    }
    // Goes in front of the typed stations, which thereby become targets. When none were typed this
    // is the only entry, and it is what lets the caller take the front of the list.
    stations.insert(stations.begin(), StationAt(best->own->where));
  }
  // Only the name after the last slash is kept: in "logs/may.adi" the slash is at 4, so the text
  // from 5 on is "may.adi". A name without a slash is taken from 0, whole.
  request.log_name = o.log.substr(o.log.rfind('/') == std::string::npos ? 0 : o.log.rfind('/') + 1);
  // The bands in the order of frequency, QSOs of no known band last.
  std::map<std::pair<std::size_t, std::string>, std::size_t> band_index;
  // Three passes are needed: the keys are gathered, then numbered in the map's sorted order, and
  // only then can a QSO be given its index. If BandOrder puts 40m before 20m, QSOs on 20m, 40m and
  // 20m give 40m index 0 with one QSO and 20m index 1 with two.
  for (const commands::PlacedQso& q : qsos) {
    if (q.placed()) band_index[{commands::BandOrder(q.band), q.band.empty() ? "?" : q.band}] = 0;
  }
  for (auto& [key, index] : band_index) {
    // `index` is a reference into the map, so this stores the band's place for the pass below. It
    // is read before the push, when the size equals the position that the new entry will take.
    index = request.log_bands.size();
    request.log_bands.push_back({key.second, 0, 0});
  }
  for (const commands::PlacedQso& q : qsos) {
    if (!q.placed()) continue;
    // The key must be built exactly as in the first pass. A different one would not fail:
    // operator[] would add it with index 0 and the QSO would be counted under the first band.
    const std::size_t band =
        band_index[{commands::BandOrder(q.band), q.band.empty() ? "?" : q.band}];
    ++request.log_bands[band].qsos;
    // Reading the distance and the other station without a test relies on placed() being true only
    // when both are known.
    request.log_bands[band].longest_km =
        std::max(request.log_bands[band].longest_km, *q.distance_km);
    const commands::Position& p = q.other->where;
    request.log_qsos.push_back(
        {{static_cast<double>(p.latitude_deg), static_cast<double>(p.longitude_deg)}, band});
  }
  return true;
}

// Each DXCC entity's prefix at its point; the entity with more prefixes of its own (a rough
// measure of its size, which the file does not give) is kept where two would overlap.
std::vector<PrefixMark> PrefixMarks(const country::CountryFile& file) {
  // Indexed by an entity's position in the file, the same number that an alias carries. The second
  // loop therefore keeps using `i` even though it skips some entities.
  std::vector<double> prefix_count(file.entities.size(), 0);
  for (const country::Alias& alias : file.aliases) {
    // An alias for one exact callsign says nothing about an entity's size and is not counted. The
    // bound keeps an alias that names no entity in the list from writing past the end.
    if (!alias.exact_call && alias.entity < prefix_count.size()) prefix_count[alias.entity] += 1;
  }
  std::vector<PrefixMark> marks;
  for (std::size_t i = 0; i < file.entities.size(); ++i) {
    const country::Entity& e = file.entities[i];
    if (e.wae_only) continue;
    marks.push_back({{e.latitude_deg, e.longitude_deg}, e.primary_prefix, prefix_count[i]});
  }
  return marks;
}

}  // namespace

// The coastlines and cities are given as file paths but the country data as a folder, because
// CountryData picks its file itself from --cty and that folder.
MapDataFiles MapDataFilesIn(const std::string& data_folder) {
  MapDataFiles files;
  files.coastline_path = posix_io::PathIn(data_folder, kCoastlineFileName);
  files.city_path = posix_io::PathIn(data_folder, kCityFileName);
  files.country_directory = data_folder;
  return files;
}

std::string MapUsageText() {
  return "Usage: brelix map FROM [TO ...] -o FILE [options]\n"
         "       brelix map --log LOG [--from FROM] [TO ...] -o FILE [options]\n"
         "Draws the great-circle map centred on FROM (azimuthal equidistant: every\n"
         "straight line from the centre is a great circle, its angle the beam heading,\n"
         "its length the distance; the antipode is the rim), with the short and the long\n"
         "path to each TO and a legend of the distance and the beam heading both ways, as\n"
         "the Menu computes them.\n"
         "\n"
         "A station is a Maidenhead locator of 2 to 10 characters (JO62QM), or a\n"
         "latitude and a longitude apart by a comma or blanks, north and east positive:\n"
         "decimal degrees with a sign or the hemisphere letter before or after\n"
         "(-33.8722,151.2083; 33.8722S 151.2083E; N51.5 W0.12), d:mm:ss or d\u00b0m\u2032s\u2033 "
         "with\n"
         "the letter (33:52:20S,151:12:30E; 51\u00b030\u203226\u2033N 0\u00b07\u203239\u2033W;\n"
         "51\u00b0 30' 26\" N). A position with blanks may come in one argument or in\n"
         "several: each ends where no more of it can follow. A station may also be a\n"
         "callsign (W1AW, DL/W1AW/P), placed where the country file (cty.dat) puts its\n"
         "DXCC entity and labelled with it; call:TEXT makes a text that reads as a\n"
         "locator a callsign.\n"
         "\n"
         "Options:\n"
         "  -o, --output FILE   the map file: FILE.png, FILE.svg or FILE.pdf, or - for a\n"
         "                      PNG on standard output (required; not onto a terminal)\n"
         "  --size N            the picture's width in pixels, 200 to 4096 (default 1024)\n"
         "  --unit km|mi|nmi    distances in km, statute or nautical miles (default km)\n"
         "  --time WHEN         the grey line: the night side shaded, darkening through\n"
         "                      civil twilight, and the Sun where it stands overhead, at\n"
         "                      WHEN: now, or an ISO 8601 time such as 2026-12-22T06:00Z\n"
         "                      or 2026-12-22 07:00+01:00 (without a zone: UTC)\n"
         "  --grid              the Maidenhead fields (and squares where the scale allows)\n"
         "  --paper a4|a3|letter  the page of a PDF map (default a4): the map fills it,\n"
         "                      the legend below the disc, or beside it with --landscape\n"
         "  --landscape         the PDF's page turned on its side\n"
         "  --print             colours for paper: white sea, grey land, black lines, and\n"
         "                      paths told apart by dash pattern too (a PDF's default)\n"
         "  --screen-palette    the screen's colours (dark blue sea): a PNG's and SVG's\n"
         "                      default\n"
         "  --long-path none|dashed|solid\n"
         "                      how the long paths are drawn (default dashed)\n"
         "  --prefixes          each DXCC entity's prefix at its point (from the country\n"
         "                      file), where it covers no label or other prefix\n"
         "  --city NAME         a station from CITYDATA.TXT by its name (\"Sydney\" or\n"
         "                      \"Sydney, Australia\"), labelled with it; the first station\n"
         "                      given, typed or --city, is FROM\n"
         "  --log LOG           every placed QSO of an ADIF log (.adi, .adx; as `brelix\n"
         "                      log` places them) drawn from the centre, coloured by band,\n"
         "                      with a legend of the bands; the centre is --from, else the\n"
         "                      own station most of the log's QSOs were made from\n"
         "  --from FROM         the centre, where every station typed is a TO\n"
         "  --cty FILE          the country file for callsigns (default: the system's\n"
         "                      /usr/share/hamradio-files/cty.dat, else BRELIX's own copy)\n"
         "  -h, --help          this text\n"
         "  --version           the version\n"
         "An option's value may follow it (-o map.png, --size 600) or be joined to it\n"
         "(-omap.png, --size=600), and a unit may be shortened to a unique beginning;\n"
         "-- ends the options.\n"
         "\n"
         "Exit status: 0 when the map was written, 1 when a station or the file failed\n"
         "(nothing is written then), 2 for a usage error.\n";
}

// Whole seconds, the fraction being dropped. The time is passed into RunMapCommand as an argument,
// so `--time now` means one fixed moment for the whole run.
std::int64_t NowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Prints nothing itself: text, picture bytes and messages go back in the result for the caller to
// write. All input is read and checked before drawing starts, so a bad station, log or coastline
// file leaves no map file behind.
MapCommandResult RunMapCommand(const std::vector<std::string_view>& arguments,
                               const MapDataFiles& files, std::int64_t now_unix_s) {
  MapCommandResult result;
  // Sets `err` instead of adding to it, so a refusal's message replaces any notes gathered before
  // it, and the user sees the one reason for the failure.
  const auto refuse = [&](int status, const std::string& message) {
    result.status = status;
    result.err =
        status == 2 ? cli::UsageErrorText("brelix map", message) : "brelix map: " + message + "\n";
    return result;
  };
  std::string error;
  std::optional<MapOptions> options = ParseMapArguments(arguments, now_unix_s, error);
  if (!options) return refuse(2, error);
  if (options->help || options->version) {
    result.out = options->help ? MapUsageText() : cli::VersionText();
    return result;
  }
  // The note shows the time as it was understood, so a user who meant local time can notice.
  // `time_without_zone` is set only after a time was read, so the optional holds a value here.
  if (options->time_without_zone) {
    result.err =
        "brelix map: --time has no zone: read as UTC (" + UtcTimeText(*options->time_utc_s) + ")\n";
  }
  // One object serves the stations, the log and the prefixes, so all three use the same choice of
  // country file.
  commands::CountryData countries(
      commands::CountryFileChoice{options->country_file, files.country_directory});
  std::optional<std::vector<MapStation>> stations = ReadStations(*options, files, countries, error);
  if (!stations) return refuse(1, error);
  MapRequest request;
  if (!options->log.empty() &&
      !AddLog(*options, countries, *stations, request, error, result.err)) {
    return refuse(1, error);
  }
  const std::optional<Coastlines> coastlines = LoadCoastlines(files.coastline_path, error);
  if (!coastlines) return refuse(1, error);
  if (options->prefixes) {
    // Without --prefixes a country file that cannot be loaded is no error at this point; with it
    // the map is refused, since there would be no prefixes to draw.
    const country::CountryFile* file = countries.File();
    if (file == nullptr) return refuse(1, countries.LoadError());
    request.prefixes = PrefixMarks(*file);
  }
  // The list cannot be empty here: without a log the parser has refused that, and with a log but
  // no --from AddLog has either put a centre in front or failed.
  request.from = stations->front();
  request.to.assign(stations->begin() + 1, stations->end());
  request.size_px = options->size_px;
  request.unit = options->unit;
  request.time_utc_s = options->time_utc_s;
  request.grid = options->grid;
  request.print = options->print;
  request.long_path = options->long_path;
  // Read without a check because the name is either the default or one that the parser accepted,
  // so PaperNamed must know every entry of kPapers. It is worked out for other formats too, as
  // WriteMapFile takes it for each.
  const PaperSize paper =
      *PaperNamed(options->paper.empty() ? "a4" : options->paper, options->landscape);
  // Only a PDF has a page to fill; for the others the request keeps its own default shape.
  if (FormatOfPath(options->output) == PictureFormat::Pdf && options->output != kStandardOutput) {
    request.page_aspect = PageAspect(paper);
  }
  if (options->output == kStandardOutput) {
    // As gzip does: a picture's bytes on a terminal are of no use to anyone and upset it.
    if (isatty(STDOUT_FILENO) == 1) {
      return refuse(1,
                    "the map is not written to a terminal: send standard output to a file or a "
                    "pipe, or give -o FILE");
    }
    // The PNG goes into `out`, the same field that carries the help text, so the caller must write
    // it as raw bytes and add nothing to it.
    if (!MapPngBytes(request, *coastlines, result.out, error)) return refuse(1, error);
    return result;
  }
  if (!WriteMapFile(options->output, request, *coastlines, error, paper)) {
    return refuse(1, error);
  }
  return result;
}

}  // namespace brelix::map
