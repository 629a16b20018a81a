// The run of `brelix profile`: the stations placed, the profile from the tiles or a file, the
// model, the clearance, the report.
#include "commands/profile/profile_command.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/posix_io/regular_file.h"
#include "commands/common/command_stations.h"
#include "commands/common/country_data.h"
#include "commands/profile/profile_options.h"
#include "commands/profile/profile_report.h"
#include "model/itm/point_to_point.h"
#include "model/itm/profile_text.h"
#include "model/terrain/path_profile.h"

namespace brelix::profile {

namespace {

// Carries one path prediction from arguments to report: it parses the options, places the
// stations, obtains heights and their spacing from a profile file or from elevation tiles, and
// hands both to ITM and to the clearance calculation. Results gather in one ProfileReport, the
// later fields depending on the heights and spacing settled earlier. A step that fails returns its
// status at once, before the report reaches the normal output: 2 for a usage error, 1 through Fail
// for the rest.
constexpr std::string_view kProgram = "brelix profile: ";
// 64 MiB, or 67,108,864 bytes: the size limit handed to the reader of the --pfl file.
constexpr std::uint64_t kLargestProfileFile = 64ull << 20;

// The tiles' folder: --dem, else $BRELIX_DEM, else $XDG_DATA_HOME/brelix/dem (by default
// ~/.local/share/brelix/dem).
std::string DemFolder(const ProfileOptions& o) {
  // An empty BRELIX_DEM counts as unset. XDG_DATA_HOME counts only as an absolute path; a relative
  // one such as "data" falls through to HOME.
  if (!o.dem.empty()) return o.dem;
  if (const char* env = std::getenv("BRELIX_DEM"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/brelix/dem";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.local/share/brelix/dem";
}

// The station's position must be set before this is called; RunUnchecked first returns on any
// station without one. Coordinates are narrowed to double here for the terrain code.
terrain::GeoPoint PointOf(const commands::StationArgument& s) {
  return {static_cast<double>(s.reading.position->latitude_deg),
          static_cast<double>(s.reading.position->longitude_deg)};
}

int Fail(commands::TextOutput& err, const std::string& message, int status = 1) {
  err.Write(std::string(kProgram) + message + "\n");
  err.Flush();
  return status;
}

int RunUnchecked(std::span<const std::string_view> arguments, commands::TextOutput& out,
                 commands::TextOutput& err, const commands::PlaceFinder& places,
                 const std::string& data_directory, terrain::GeoTiffReader geotiff,
                 const PictureWriter& picture) {
  ProfileOptions o;
  if (const std::optional<std::string> error = ParseProfileOptions(arguments, o)) {
    err.Write(cli::UsageErrorText("brelix profile", *error));
    err.Flush();
    return 2;
  }
  // Parsing lets these two through without stations, so they are answered before the code below
  // relies on having a path. Given both, help wins.
  if (o.help || o.version) {
    out.Write(o.help ? ProfileUsageText() : cli::VersionText());
    out.Flush();
    return 0;
  }
  ProfileReport report;
  // Parsing leaves either no stations or exactly two, so indices 0 and 1 exist here. None is
  // possible only with --pfl.
  if (!o.stations.empty()) {
    commands::CountryData countries(commands::CountryFileChoice{o.cty, data_directory});
    commands::PlaceStations(o.stations, places, countries);
    for (const commands::StationArgument& s : o.stations) {
      if (!s.reading.position) return Fail(err, "\"" + s.text + "\": " + s.reading.error);
    }
    report.label_a = o.stations[0].label.empty() ? o.stations[0].text : o.stations[0].label;
    report.label_b = o.stations[1].label.empty() ? o.stations[1].text : o.stations[1].label;
  }
  std::vector<double> heights;
  double spacing_m = 0.0;
  std::optional<terrain::PathArc> arc;
  if (!o.stations.empty()) {
    // Needed with a profile file too, where it gives the azimuths and a distance to check the
    // file's length against.
    arc = terrain::ArcOf(PointOf(o.stations[0]), PointOf(o.stations[1]));
    if (!arc) return Fail(err, "the two stations coincide or are antipodal: no path");
  }
  if (!o.pfl.empty()) {
    const posix_io::WholeFile file = posix_io::ReadWholeFile(o.pfl, kLargestProfileFile);
    if (!file.bytes) return Fail(err, o.pfl + ": " + file.error);
    auto parsed = itm::ParseProfileText(
        std::string_view(reinterpret_cast<const char*>(file.bytes->data()), file.bytes->size()));
    if (auto* error = std::get_if<std::string>(&parsed)) return Fail(err, o.pfl + ": " + *error);
    itm::ProfileData& data = std::get<itm::ProfileData>(parsed);
    heights = std::move(data.heights_m);
    spacing_m = data.spacing_m;
    // n heights bound n - 1 intervals, so 501 heights 100 m apart make 50 km, and the stations'
    // distance may differ by 1 %, 500 m. On a short profile one spacing is the tolerance instead:
    // 11 heights 90 m apart make 900 m, where 1 % would be just 9 m.
    const double length = spacing_m * static_cast<double>(heights.size() - 1);
    if (arc && std::abs(arc->distance_m - length) > std::max(spacing_m, 0.01 * length)) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "the profile is %.3f km long but the stations are %.3f km apart", length / 1e3,
                    arc->distance_m / 1e3);
      return Fail(err, o.pfl + ": " + text);
    }
    report.source = "profile file " + o.pfl;
  } else {
    const std::string folder = DemFolder(o);
    terrain::TileSet tiles(folder, o.missing_as_sea, std::move(geotiff));
    auto sampled =
        terrain::SampleProfile(tiles, PointOf(o.stations[0]), PointOf(o.stations[1]), o.step_m);
    if (auto* error = std::get_if<std::string>(&sampled)) return Fail(err, *error);
    terrain::SampledProfile& p = std::get<terrain::SampledProfile>(sampled);
    heights = std::move(p.heights_m);
    spacing_m = p.spacing_m;
    // Read after SampleProfile, which is what makes the tile set look for its tiles.
    report.sea_filled = tiles.SeaFilled();
    report.source = "tiles in " + folder;
  }
  if (arc) {
    report.azimuth_a_deg = arc->azimuth_deg;
    report.azimuth_b_deg = arc->reverse_azimuth_deg;
  }
  auto predicted = itm::PredictPointToPoint({spacing_m, heights}, o.itm);
  if (auto* refusal = std::get_if<itm::Refusal>(&predicted)) {
    return Fail(err, "ITM refuses the path: " + refusal->reason);
  }
  report.itm = std::get<itm::Prediction>(predicted);
  report.spacing_m = spacing_m;
  report.points = heights.size();
  report.ground_a_m = heights.front();
  report.ground_b_m = heights.back();
  // Watts become dBm through milliwatts, then gains add and the loss subtracts: 1 W is 30 dBm, and
  // with two 20 dBi antennas and a loss of 150 dB the result is -80 dBm.
  report.received_dBm = 10.0 * std::log10(o.power_W * 1000.0) + o.gain_a_dBi + o.gain_b_dBi -
                        report.itm.basic_loss_dB;
  report.clearance =
      ClearanceOf(heights, spacing_m, o.itm.height_a_m, o.itm.height_b_m, o.itm.frequency_MHz, o.k);
  // The picture first: where it cannot be written, nothing is.
  if (!o.picture.empty()) {
    // An empty PictureWriter cannot be called, so it is turned into an error text of its own and
    // fails the run like a drawing error.
    const std::string error = picture ? picture(o.picture, report, o)
                                      : std::string("this run draws no pictures (no map module)");
    if (!error.empty()) return Fail(err, error);
  }
  switch (o.form) {
    case Form::kText:
      out.Write(ReportText(report, o));
      break;
    case Form::kJson:
      out.Write(ReportJson(report, o));
      break;
    case Form::kTsv:
      out.Write(ReportTsv(report));
      break;
  }
  out.Flush();
  return 0;
}

}  // namespace

int RunProfile(std::span<const std::string_view> arguments, commands::TextOutput& out,
               commands::TextOutput& err, const commands::PlaceFinder& places,
               const std::string& data_directory, terrain::GeoTiffReader geotiff,
               const PictureWriter& picture) {
  // The run is an argument of EndOutput, so it has finished, and its status is known, before
  // EndOutput starts.
  return commands::EndOutput(
      out, err, kProgram,
      RunUnchecked(arguments, out, err, places, data_directory, std::move(geotiff), picture));
}

}  // namespace brelix::profile
