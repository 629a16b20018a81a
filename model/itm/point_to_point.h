// The Irregular Terrain Model's point-to-point prediction: the median basic transmission loss of
// a path over its terrain profile, with the figures the model finds on the way (horizons,
// effective heights, terrain irregularity) and its warnings. Pure: no state outlives a call, so
// calls run side by side in any number of threads.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "model/itm/itm_inputs.h"

namespace brelix::itm {

// A terrain profile from station A to station B: heights above sea level in metres at equal
// spacing, the first under A and the last under B (at least 2 points).
struct TerrainProfile {
  double spacing_m = 0.0;
  std::span<const double> heights_m;
  double Distance_m() const { return spacing_m * static_cast<double>(heights_m.size() - 1); }
};

// How the path is reached: the horizons seen from the two ends, and which loss rules beyond
// them (diffraction below the crossover distance, troposcatter past it).
enum class PathMode { line_of_sight, single_horizon, double_horizon };
enum class Dominant { none, diffraction, troposcatter };

// Inputs the model answers for, but outside the ranges it was made for (a bit each).
enum Warning : unsigned {
  kWarnHeightA = 1u << 0,        // antenna A below 1 m or above 1000 m
  kWarnHeightB = 1u << 1,        // antenna B likewise
  kWarnFrequency = 1u << 2,      // below 40 MHz or above 10 GHz
  kWarnDistanceLong = 1u << 3,   // beyond 1000 km
  kWarnDistanceShort = 1u << 4,  // shorter than the heights' difference allows
  kWarnHorizonAngleA = 1u << 5,  // a horizon angle steeper than 200 mrad
  kWarnHorizonAngleB = 1u << 6,
  kWarnHorizonDistanceA = 1u << 7,     // a horizon nearer than a tenth or farther than three times
  kWarnHorizonDistanceB = 1u << 8,     //   the smooth Earth's
  kWarnSurfaceRefractivity = 1u << 9,  // the surface refractivity below 250 or above 400
  kWarnEarthCurvature = 1u << 10,      // the effective curvature outside 75 to 250 per 1e9 m
  kWarnGroundImpedance = 1u << 11,  // the ground's impedance with a real part below its imaginary
  kWarnExtremeVariability = 1u << 12,  // a percentage beyond 3.1 standard deviations
};
// The texts of the warnings set in `warnings`, one line each ("frequency outside 40 MHz to 10
// GHz"), in the order of the bits.
std::string WarningTexts(unsigned warnings);

struct Prediction {
  double basic_loss_dB = 0.0;  // the loss asked for (median for 50,50,50)
  double free_space_loss_dB = 0.0;
  double reference_attenuation_dB = 0.0;  // the median attenuation over free space
  double distance_m = 0.0;
  double horizon_angle_rad[2] = {0.0, 0.0};  // elevation of the horizon at A and at B
  double horizon_distance_m[2] = {0.0, 0.0};
  double effective_height_m[2] = {0.0, 0.0};
  double surface_refractivity_Ns = 0.0;
  double terrain_irregularity_m = 0.0;  // delta h
  double crossover_distance_m = 0.0;    // where troposcatter takes over from diffraction
  PathMode mode = PathMode::line_of_sight;
  Dominant dominant = Dominant::none;
  unsigned warnings = 0;
};

// Input the model refuses, with its reason ("frequency 15 MHz outside 20 MHz to 20 GHz").
struct Refusal {
  std::string reason;
};

std::variant<Prediction, Refusal> PredictPointToPoint(const TerrainProfile& profile,
                                                      const PathInputs& inputs);

// "line of sight", "single horizon, diffraction dominant", "double horizon, troposcatter
// dominant".
std::string ModeText(PathMode mode, Dominant dominant);

}  // namespace brelix::itm
