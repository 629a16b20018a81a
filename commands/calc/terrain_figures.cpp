// The profile along the great circle, the model over it, and the clearance of F1 over the
// ground bulged on an Earth of 4/3 its radius.
#include "commands/calc/terrain_figures.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "model/calc/earth.h"
#include "model/itm/point_to_point.h"
#include "model/terrain/fresnel_clearance.h"
#include "model/terrain/path_profile.h"
#include "model/terrain/tile_set.h"

namespace brelix::commands {

namespace {

constexpr double kLowestItm_MHz = 20.0;
constexpr double kHighestItm_MHz = 20000.0;

struct ThreadTiles {
  std::uint64_t run = 0;
  std::unique_ptr<terrain::TileSet> tiles;
};

terrain::TileSet& TilesFor(const TerrainOptions& options) {
  thread_local ThreadTiles kept;
  if (!kept.tiles || kept.run != options.run) {
    kept.run = options.run;
    // GeoTIFF tiles are read whole into memory, which each worker would do again: the filter
    // keeps to the SRTM tiles, which are mapped and shared.
    terrain::GeoTiffReader srtm_only = [](const std::string& path) {
      return std::variant<std::shared_ptr<const terrain::HeightGrid>, std::string>(
          path.substr(path.rfind('/') + 1) +
          ": brelix calc --dem reads SRTM tiles (.hgt, .hgt.zip); brelix profile reads GeoTIFF");
    };
    kept.tiles = std::make_unique<terrain::TileSet>(options.folder, options.missing_as_sea,
                                                    std::move(srtm_only));
  }
  return *kept.tiles;
}

}  // namespace

std::uint64_t NewTerrainRun() {
  static std::atomic<std::uint64_t> runs{0};
  return ++runs;
}

TerrainFigures TerrainFiguresOf(const TerrainOptions& options, const Position& from,
                                const Position& to, double frequency_MHz) {
  TerrainFigures out;
  if (!(frequency_MHz >= kLowestItm_MHz && frequency_MHz <= kHighestItm_MHz)) {
    out.not_available = "the terrain model holds from 20 MHz to 20 GHz";
    return out;
  }
  const terrain::GeoPoint a{static_cast<double>(from.latitude_deg),
                            static_cast<double>(from.longitude_deg)};
  const terrain::GeoPoint b{static_cast<double>(to.latitude_deg),
                            static_cast<double>(to.longitude_deg)};
  auto sampled = terrain::SampleProfile(TilesFor(options), a, b, 0.0, terrain::Placing::kQuick);
  if (auto* error = std::get_if<std::string>(&sampled)) {
    out.not_available = *error;
    // Coincident or antipodal stations have no path to speak of; anything else is the tiles'.
    out.tile_fault = !error->starts_with("the two stations");
    return out;
  }
  const terrain::SampledProfile& p = std::get<terrain::SampledProfile>(sampled);
  itm::PathInputs inputs;
  inputs.height_a_m = options.height_a_m;
  inputs.height_b_m = options.height_b_m;
  inputs.frequency_MHz = frequency_MHz;
  auto predicted = itm::PredictPointToPoint({p.spacing_m, p.heights_m}, inputs);
  if (auto* refusal = std::get_if<itm::Refusal>(&predicted)) {
    out.not_available = refusal->reason;
    return out;
  }
  const itm::Prediction& itm = std::get<itm::Prediction>(predicted);
  out.loss_dB = itm.basic_loss_dB;
  out.mode = itm::ModeText(itm.mode, itm.dominant);
  out.worst_f1 = terrain::WorstClearanceF1(p.heights_m, p.spacing_m, options.height_a_m,
                                           options.height_b_m, frequency_MHz, 4.0 / 3.0);
  if (!std::isfinite(*out.worst_f1)) out.worst_f1.reset();  // a path of two points
  return out;
}

}  // namespace brelix::commands
