// The command line of `brelix map`: positions and options in, one picture file out.
#include "map/map_command.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "map/city_list_file.h"
#include "map/city_lookup.h"
#include "map/coastline_file.h"
#include "map/map_file.h"
#include "map/map_picture.h"
#include "map/menu_figures.h"
#include "map/station_text.h"
#include "map/utc_time.h"

namespace brelix::map {
namespace {

// Serves both as the file name joined to the data directory and as the name shown when a city is
// not found.
constexpr const char* kCityFileName = "CITYDATA.TXT";

// A station as the command line names it: a typed position, or a city to look up.
struct StationArgument {
  // Kept as typed and read only in ReadStations, so a malformed position ends with status 1, not
  // as a usage error with status 2.
  std::string text;
  bool is_city = false;
};

// The initial values are what an absent option means. A repeated option overwrites the earlier
// one, while stations add up in the order given.
struct MapOptions {
  std::vector<StationArgument> stations;  // the first is the centre
  std::string output;
  int size_px = 1024;
  DistanceUnit unit = DistanceUnit::kKilometres;
  // Empty without --time; "now" has already been turned into seconds when this is set.
  std::optional<std::int64_t> time_utc_s;
  bool grid = false;
  // Stays empty unless --paper was given, so that the parser can refuse it for a PNG or SVG;
  // RunMapCommand puts A4 in its place for the drawing.
  std::optional<PaperSize> paper;
  bool help = false;
};

// The standard output as the map file: a PNG.
constexpr std::string_view kStandardOutput = "-";

// The whole text must be the number: for "1024px" from_chars stops at the p, short of the end, and
// the result is empty. Empty text, a leading plus sign or space, and a value too large for int are
// refused too.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the options; a usage error's text in `error`.
std::optional<MapOptions> ParseMapArguments(const std::vector<std::string_view>& arguments,
                                            std::int64_t now_unix_s, std::string& error) {
  MapOptions o;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view a = arguments[i];
    std::optional<std::string_view> inline_value;
    // Only the long form is split, at its first equals sign: --output=a=b.png gives the value
    // a=b.png. A short -o=x stays whole and ends as an unknown option.
    if (a.starts_with("--") && a.find('=') != std::string_view::npos) {
      inline_value = a.substr(a.find('=') + 1);
      a = a.substr(0, a.find('='));
    }
    // Fetches the value of the current option, from behind the equals sign or else from the next
    // argument. An empty inline value, as in --size=, counts as given and is left to the option's
    // own check.
    const auto value = [&](std::string_view& v) {
      if (inline_value) {
        v = *inline_value;
        return true;
      }
      if (i + 1 >= arguments.size()) {
        error = std::string(a) + " needs a value";
        return false;
      }
      // Advancing the loop's own index keeps the value from being read again as a station. It is
      // taken whatever it looks like, even with a leading dash.
      v = arguments[++i];
      return true;
    };
    std::string_view v;
    if (a == "-h" || a == "--help") {
      // Parsing goes on, so a bad option elsewhere on the line is still a usage error despite -h.
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (!value(v)) return std::nullopt;
      o.output = std::string(v);
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const std::optional<int> n = WholeNumber(v);
      // The empty case is tested first because the comparisons read the number; both limits are
      // themselves allowed.
      if (!n || *n < kMinimumSize_px || *n > kMaximumSize_px) {
        error = "--size takes a width in pixels from " + std::to_string(kMinimumSize_px) + " to " +
                std::to_string(kMaximumSize_px) + ", not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.size_px = *n;
    } else if (a == "--unit") {
      if (!value(v)) return std::nullopt;
      if (v == "km") {
        o.unit = DistanceUnit::kKilometres;
      } else if (v == "mi") {
        o.unit = DistanceUnit::kStatuteMiles;
      } else if (v == "nmi") {
        o.unit = DistanceUnit::kNauticalMiles;
      } else {
        error = "--unit takes km, mi or nmi, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--time") {
      if (!value(v)) return std::nullopt;
      // The current time is handed in by the caller, so the parser reads no clock and the same
      // arguments with the same time give the same result.
      o.time_utc_s = v == "now" ? std::optional<std::int64_t>(now_unix_s) : ReadUtcTime(v);
      if (!o.time_utc_s) {
        error = "--time takes now or a UTC time such as 2026-12-22T06:00Z, not '" + std::string(v) +
                "'";
        return std::nullopt;
      }
    } else if (a == "--grid") {
      if (inline_value) {
        error = "--grid takes no value";
        return std::nullopt;
      }
      o.grid = true;
    } else if (a == "--paper") {
      if (!value(v)) return std::nullopt;
      if (v == "a4") {
        o.paper = kA4;
      } else if (v == "letter") {
        o.paper = kLetter;
      } else {
        error = "--paper takes a4 or letter, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--city") {
      if (!value(v)) return std::nullopt;
      // Goes into the same list as the typed positions, so whichever comes first on the line
      // becomes the centre.
      o.stations.push_back({std::string(v), true});
    } else if (a == kStandardOutput && inline_value) {
      error = "unknown option " + std::string(arguments[i]);
      return std::nullopt;
    } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9') && a[1] != '.') {
      // A dash before a digit or a point does not come here: -33.8722,151.2083 and -.5,10 go on to
      // be stations, while -x is refused.
      error = "unknown option " + std::string(arguments[i]);  // a negative latitude is a position
      return std::nullopt;
    } else if (inline_value) {
      error = "unknown option " + std::string(arguments[i]);
      return std::nullopt;
    } else {
      o.stations.push_back({std::string(a), false});
    }
  }
  // Must come before the checks below, or a plain -h would be refused for lacking a station and a
  // map file.
  if (o.help) return o;
  if (o.stations.empty()) {
    error = "no station: give FROM (and the stations TO)";
    return std::nullopt;
  }
  if (o.output.empty()) {
    error = "no map file: give -o FILE.png, FILE.svg, FILE.pdf or - (a PNG on standard output)";
    return std::nullopt;
  }
  // A lone dash has no extension to judge by, so its format is set here. These checks wait until
  // the loop is done, which lets -o and --paper come in either order.
  const std::optional<PictureFormat> format =
      o.output == kStandardOutput ? PictureFormat::Png : FormatOfPath(o.output);
  if (!format) {
    error = "the map file must end in .png, .svg or .pdf: " + o.output;
    return std::nullopt;
  }
  if (o.paper && *format != PictureFormat::Pdf) {
    error = "--paper is for a PDF map (-o FILE.pdf)";
    return std::nullopt;
  }
  return o;
}

// Each station of the command line as a map station; a message in `error` for the first that
// is not a position or not a known city.
std::optional<std::vector<MapStation>> ReadStations(const MapOptions& o, const MapDataFiles& files,
                                                    std::string& error) {
  // Read at the first --city and reused for later ones; a command with typed positions alone does
  // not need the file to exist.
  std::optional<cities::Cities> city_list;
  std::vector<MapStation> stations;
  for (const StationArgument& s : o.stations) {
    if (s.is_city) {
      if (!city_list) {
        city_list = ReadCityListFile(files.city_path);
        if (!city_list) {
          error = "cannot read the city list " + files.city_path;
          return std::nullopt;
        }
      }
      const std::optional<CityPlace> place = FindCity(*city_list, s.text);
      if (!place) {
        error = "no place named '" + s.text + "' in " + kCityFileName;
        return std::nullopt;
      }
      // The label is the name from the city list, not the text as typed; the locator is worked out
      // from the position.
      stations.push_back({place->where, place->name, MenuLocator(place->where)});
      continue;
    }
    const StationText typed = ReadStationText(s.text);
    if (!typed.ok) {
      error = "'" + s.text + "' is not a position: " + typed.error;
      return std::nullopt;
    }
    // A locator that came with the typed text is kept; only when there is none is it computed from
    // the position. It then serves as the label as well.
    const std::string locator = typed.locator.empty() ? MenuLocator(typed.where) : typed.locator;
    stations.push_back({typed.where, locator, locator});
  }
  return stations;
}

}  // namespace

// Takes the directory from the coastline path, so both data files are looked for in the same
// place.
MapDataFiles MapDataFilesBeside(const std::string& executable_path) {
  MapDataFiles files;
  files.coastline_path = CoastlinePathBeside(executable_path);
  const std::size_t separator = files.coastline_path.find_last_of('/');
  // The slash is kept: /opt/b/c.dat has its last one at index 6, so the first 7 characters,
  // /opt/b/, go before the city file's name. Without a slash the bare name is used, relative to
  // the working directory.
  files.city_path =
      (separator == std::string::npos ? std::string()
                                      : files.coastline_path.substr(0, separator + 1)) +
      kCityFileName;
  return files;
}

// The size limits and the default width are written out in this text, so a change to
// kMinimumSize_px, kMaximumSize_px or the default in MapOptions has to be repeated here.
std::string MapUsageText() {
  return "Usage: brelix map FROM [TO ...] -o FILE [options]\n"
         "Draws the great-circle map centred on FROM (azimuthal equidistant: every straight\n"
         "line from the centre is a great circle, its angle the beam heading, its length the\n"
         "distance; the antipode is the rim), with the short and the long path to each TO and a\n"
         "legend of the distance and the beam heading both ways, as the Menu computes them.\n"
         "\n"
         "A station is a Maidenhead locator of 2 to 10 characters (JO62QM), LAT,LON in decimal\n"
         "degrees, north and east positive (-33.8722,151.2083), or LAT,LON in d:mm:ss with the\n"
         "hemisphere letters (33:52:20S,151:12:30E).\n"
         "\n"
         "Options:\n"
         "  -o, --output FILE   the map file: FILE.png, FILE.svg or FILE.pdf, or - for a PNG\n"
         "                      on standard output (required)\n"
         "  --size N            the picture's width in pixels, 200 to 4096 (default 1024)\n"
         "  --unit km|mi|nmi    distances in km, statute miles or nautical miles (default km)\n"
         "  --time WHEN         the grey line: the night side shaded, darkening through civil\n"
         "                      twilight, and the Sun where it stands overhead, at WHEN: now,\n"
         "                      or a UTC time such as 2026-12-22T06:00Z\n"
         "  --grid              the Maidenhead fields (and squares where the scale allows)\n"
         "  --paper a4|letter   the page of a PDF map (default a4)\n"
         "  --city NAME         a station from CITYDATA.TXT by its name (\"Sydney\" or\n"
         "                      \"Sydney, Australia\"), labelled with it; the first station\n"
         "                      given, typed or --city, is FROM\n"
         "  -h, --help          this text\n"
         "\n"
         "Exit status: 0 when the map was written, 1 when a station or the file failed (nothing\n"
         "is written then), 2 for a usage error.\n";
}

std::int64_t NowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Prints nothing itself: text, picture bytes and status go back in the result. The steps run in
// order and the first failure ends the command, so arguments, stations and coastlines are all good
// before an output file is touched.
MapCommandResult RunMapCommand(const std::vector<std::string_view>& arguments,
                               const MapDataFiles& files, std::int64_t now_unix_s) {
  MapCommandResult result;
  // Fills the shared result and returns a copy of it. The usage text follows the message only for
  // status 2, since it would not help with a missing file or an unknown city.
  const auto refuse = [&](int status, const std::string& message) {
    result.status = status;
    result.err = "brelix map: " + message + "\n";
    if (status == 2) result.err += MapUsageText();
    return result;
  };
  std::string error;
  const std::optional<MapOptions> options = ParseMapArguments(arguments, now_unix_s, error);
  if (!options) return refuse(2, error);
  if (options->help) {
    result.out = MapUsageText();
    return result;
  }
  const std::optional<std::vector<MapStation>> stations = ReadStations(*options, files, error);
  if (!stations) return refuse(1, error);
  const std::optional<Coastlines> coastlines = LoadCoastlines(files.coastline_path, error);
  if (!coastlines) return refuse(1, error);
  MapRequest request;
  // There is at least one station here: the parser refuses an empty list, and ReadStations gives
  // one entry per argument or fails. With FROM alone the list of destinations is simply empty.
  request.from = stations->front();
  request.to.assign(stations->begin() + 1, stations->end());
  request.size_px = options->size_px;
  request.unit = options->unit;
  request.time_utc_s = options->time_utc_s;
  request.grid = options->grid;
  if (options->output == kStandardOutput) {
    // The PNG goes into the same string that carries the help text; it can hold zero bytes, so it
    // must be written out by its length.
    if (!MapPngBytes(request, *coastlines, result.out, error)) return refuse(1, error);
    return result;
  }
  // The paper size is passed for every format but matters only for a PDF.
  if (!WriteMapFile(options->output, request, *coastlines, error, options->paper.value_or(kA4))) {
    return refuse(1, error);
  }
  return result;
}

}  // namespace brelix::map
