// Each subcommand's entry: its command with the data folder and the standard streams, the map's
// by its module (brelix-map.so), loaded only when `brelix map` runs, so that no other run needs
// cairo.
#include "process/subcommand_table.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/posix_io/data_folder.h"
#include "base/posix_io/regular_file.h"
#include "commands/bearings/bearings_command.h"
#include "commands/calc/calc_command.h"
#include "commands/calc/calc_options.h"
#include "commands/common/city_lookup.h"
#include "commands/log/log_command.h"
#include "commands/map/map_command_options.h"
#include "commands/map/map_module.h"
#include "hosts/modules/module_loader.h"
#ifdef BRELIX_HAVE_GEOTIFF
#include "model/geotiff/geotiff_module.h"
#endif
#include "base/rotator/rotator_module.h"
#include "commands/beam/beam_command.h"
#include "commands/profile/profile_command.h"
#include "commands/profile/profile_options.h"
#include "model/itm/point_to_point.h"
#include "process/standard_output.h"

namespace brelix::process {
namespace {

// `brelix calc ...`: the Menu's numbers on the command line.
int RunCalcCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorInput in(0);
  commands::DescriptorOutput out(1), err(2);
  const std::string data_folder = posix_io::DataFolder();
  return commands::RunCalc(arguments, in, out, err,
                           commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT")),
                           data_folder);
}

// A table as a PDF, by the map's module, loaded only when a table is printed.
bool PrintTableByModule(const commands::PrintedTable& table, const std::string& path,
                        const std::string& paper, std::string& error) {
  const map::MapModule* module = platform::LoadModuleTable<map::MapModule>(
      platform::kMapModule, map::kMapModuleInterface, error);
  if (module == nullptr || module->print_table == nullptr) {
    if (error.empty()) error = "the map's module cannot print a table";
    return false;
  }
  return module->print_table(table, path, paper, error);
}

// `brelix bearings FROM`: the beam-heading table of every entity of the country file.
int RunBearingsCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorOutput out(1), err(2);
  const std::string data_folder = posix_io::DataFolder();
  return commands::RunBearings(arguments, data_folder, out, err,
                               commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT")),
                               &PrintTableByModule);
}

// A log's bytes: a regular file within the bound, or all of standard input up to it.
commands::LogBytes ReadLogBytes(const std::string& path) {
  commands::LogBytes log;
  if (path != "-") {
    const posix_io::WholeFile file = posix_io::ReadWholeFile(path, commands::kLogMaxBytes);
    if (!file.bytes) {
      log.error = file.error;
      return log;
    }
    log.bytes.assign(file.bytes->begin(), file.bytes->end());
    log.read = true;
    return log;
  }
  char piece[1 << 16];
  for (;;) {
    const ssize_t got = ::read(0, piece, sizeof piece);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      log.error = std::strerror(errno);
      return log;
    }
    if (log.bytes.size() + static_cast<std::size_t>(got) > commands::kLogMaxBytes) {
      log.error = "larger than " + std::to_string(commands::kLogMaxBytes) + " bytes";
      return log;
    }
    log.bytes.append(piece, static_cast<std::size_t>(got));
  }
  log.read = true;
  return log;
}

// `brelix log FILE`: the distances and headings of a log, and the log written again.
int RunLogCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorOutput out(1), err(2);
  return commands::RunLog(arguments, &ReadLogBytes, posix_io::DataFolder(), out, err);
}

// `brelix beam TARGET ...`: the antenna turned, by the rotator's module (brelix-rotator.so), loaded
// only here, so that no other run needs hamlib.
int RunBeamCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorOutput out(1), err(2);
  const std::string data_folder = posix_io::DataFolder();
  commands::BeamServices services;
  services.load_rotator = [](std::string& error) {
    return platform::LoadModuleTable<rotator::RotatorModule>(
        platform::kRotatorModule, rotator::kRotatorModuleInterface, error);
  };
  services.places = commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT"));
  services.data_directory = data_folder;
  services.terminal = ::isatty(1) == 1;
  return commands::RunBeam(arguments, services, out, err);
}

// `brelix map ...`: the great-circle map as a picture file, by the map's module; one line when
// it or cairo is missing.
int RunMapCommand(std::span<const std::string_view> arguments) {
  std::string error;
  const map::MapModule* module = platform::LoadModuleTable<map::MapModule>(
      platform::kMapModule, map::kMapModuleInterface, error);
  if (module == nullptr || module->run == nullptr) {
    Say(stderr,
        "brelix map: " + (error.empty() ? "the map's module has no command" : error) + "\n");
    return 1;
  }
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const map::MapCommandResult result = module->run(words, posix_io::DataFolder());
  Say(stderr, result.err);
  // A PNG on standard output that did not all arrive is not a map written.
  const bool picture = result.out.starts_with("\x89PNG");
  return PutOnStandardOutput(
      result.out,
      picture ? "brelix map: cannot write the map to standard output" : "brelix map: write error",
      result.status);
}

#ifdef BRELIX_HAVE_GEOTIFF
// GDAL's GeoTIFF reader, the only part of BRELIX that links GDAL.
constexpr platform::ModuleName kGeoTiffModule{"brelix-geotiff.so", "GeoTIFF tiles",
                                              "GeoTIFF reader", "GDAL", "brelix_geotiff_module"};

// GeoTIFF tiles read by the GeoTIFF module, loaded at the first such tile a path needs.
terrain::GeoTiffReader GeoTiffByModule() {
  return [](const std::string& path)
             -> std::variant<std::shared_ptr<const terrain::HeightGrid>, std::string> {
    std::string error;
    const geotiff::GeoTiffModule* module = platform::LoadModuleTable<geotiff::GeoTiffModule>(
        kGeoTiffModule, geotiff::kGeoTiffModuleInterface, error);
    if (module == nullptr || module->read == nullptr) {
      return path + ": " + (error.empty() ? "the GeoTIFF module reads nothing" : error);
    }
    geotiff::GeoTiffTile tile = module->read(path);
    if (!tile.error.empty()) return tile.error;
    const auto slash = path.rfind('/');
    return std::make_shared<const terrain::HeightGrid>(
        slash == std::string::npos ? path : path.substr(slash + 1), tile.where,
        std::move(tile.heights_m));
  };
}
#else
// A build without GDAL reads no GeoTIFF tiles; TileSet says so for such a file.
terrain::GeoTiffReader GeoTiffByModule() {
  return {};
}
#endif

// `brelix profile -o FILE`: the picture, drawn by the map's module (cairo).
std::string DrawProfileByModule(const std::string& path, const profile::ProfileReport& report,
                                const profile::ProfileOptions& options) {
  std::string error;
  const map::MapModule* module = platform::LoadModuleTable<map::MapModule>(
      platform::kMapModule, map::kMapModuleInterface, error);
  if (module == nullptr || module->write_profile == nullptr) {
    return error.empty() ? "the map's module draws no profiles" : error;
  }
  map::ProfileDrawing drawing;
  for (const profile::ClearancePoint& p : report.clearance.points) {
    drawing.distance_m.push_back(p.distance_m);
    drawing.ground_m.push_back(p.ground_m);
    drawing.bulge_m.push_back(p.bulge_m);
    drawing.line_of_sight_m.push_back(p.line_of_sight_m);
    drawing.f1_radius_m.push_back(p.f1_radius_m);
  }
  drawing.worst = report.clearance.worst;
  if (report.itm.mode != itm::PathMode::line_of_sight) {
    drawing.horizon_a_m = report.itm.horizon_distance_m[0];
    drawing.horizon_b_m = report.itm.horizon_distance_m[1];
  }
  drawing.legend = profile::LegendLines(report, options);
  return module->write_profile(path, drawing, error) ? std::string() : error;
}

// `brelix profile A B ...`: the path over its terrain, with the Irregular Terrain Model's loss.
int RunProfileCommand(std::span<const std::string_view> arguments) {
  commands::DescriptorOutput out(1), err(2);
  const std::string data_folder = posix_io::DataFolder();
  return profile::RunProfile(arguments, out, err,
                             commands::CityFinder(posix_io::PathIn(data_folder, "CITYDATA.TXT")),
                             data_folder, GeoTiffByModule(), &DrawProfileByModule);
}

}  // namespace

std::span<const cli::Subcommand> Subcommands() {
  // Within the function: the option tables are other files' and are read once they are made.
  static const cli::Subcommand kSubcommands[] = {
      {"calc", "FROM TO [options]", "the Menu's numbers on the command line",
       commands::CalcOptionTable(), &RunCalcCommand},
      {"map", "FROM [TO ...] -o FILE", "the great-circle map as PNG, SVG or PDF", map::kMapOptions,
       &RunMapCommand},
      {"bearings", "FROM [options]", "the beam headings to every country",
       commands::BearingsOptionTable(), &RunBearingsCommand},
      {"log", "FILE [options]", "each QSO of an ADIF log placed", commands::LogOptionTable(),
       &RunLogCommand},
      {"profile", "A B [options]", "the path over terrain (Longley-Rice)",
       profile::ProfileOptionTable(), &RunProfileCommand},
      {"beam", "TARGET --from FROM [options]", "the antenna turned by hamlib",
       commands::BeamOptionTable(), &RunBeamCommand},
  };
  return kSubcommands;
}

}  // namespace brelix::process
