// What `brelix calc --dem` adds to an answer: the path over the tiles' ground, the Irregular
// Terrain Model's median loss over it, its mode, and the worst clearance of the first Fresnel
// zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/common/menu_numbers.h"

namespace brelix::commands {

struct TerrainOptions {
  std::string folder;  // --dem
  double height_a_m = 10.0;
  double height_b_m = 10.0;
  bool missing_as_sea = false;  // --missing-tiles sea
  // The run these options are of (NewTerrainRun): a thread's tiles serve one run only, so that
  // a later run in the same process reads the folder afresh.
  std::uint64_t run = 0;
};

// A number no run of this process had before.
std::uint64_t NewTerrainRun();

struct TerrainFigures {
  std::optional<double> loss_dB;   // ITM's median basic transmission loss
  std::string mode;                // "double horizon, diffraction dominant"
  std::optional<double> worst_f1;  // the least clearance over the ground, in F1 radii
  std::string not_available;       // why there are none ("the frequency is outside ...")
  bool tile_fault = false;         // a tile missing or broken: the line is not all computed
};

// The figures for a path; each thread keeps its own tiles of `options.folder`, opened as its
// paths need them, so that the filter's workers share nothing but the files.
TerrainFigures TerrainFiguresOf(const TerrainOptions& options, const Position& from,
                                const Position& to, double frequency_MHz);

}  // namespace brelix::commands
