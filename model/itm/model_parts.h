// The parts of the point-to-point prediction, in the order it takes them; the figures one part
// hands the next travel in these structs (nothing is kept between calls). Used by
// point_to_point.cpp and the tests of the parts.
#pragma once

#include <complex>
#include <span>

#include "model/itm/itm_inputs.h"

namespace brelix::itm::parts {

// The radio wave in its medium: wave number, refractivity at the surface, the effective Earth's
// curvature and the ground's transfer impedance.
struct Medium {
  double wave_number_per_m = 0.0;  // k = f / 47.7 MHz·m
  double surface_refractivity = 0.0;
  double earth_curvature_per_m = 0.0;  // gamma_e
  std::complex<double> ground_impedance;
};
Medium MediumOf(double frequency_MHz, double mean_ground_m, double refractivity_N0,
                Polarization polarization, double permittivity, double conductivity_S_per_m);

// The path as the terrain shapes it.
struct PathGeometry {
  double distance_m = 0.0;
  double antenna_m[2] = {0.0, 0.0};           // h_g: above the ground
  double effective_height_m[2] = {0.0, 0.0};  // h_e
  double horizon_distance_m[2] = {0.0, 0.0};  // d_L
  double horizon_angle_rad[2] = {0.0, 0.0};   // theta_e
  double irregularity_m = 0.0;                // delta h
};

// The mean height of the profile's middle (the points from a tenth in from either end), which
// lowers the sea-level refractivity to the surface's.
double MeanMiddleHeight_m(std::span<const double> heights_m);

// The horizons as a ray over an Earth of the given curvature sees them from each antenna.
void FindHorizons(std::span<const double> heights_m, double spacing_m, double curvature_per_m,
                  PathGeometry& path);

// The least-squares line through the profile between two distances from A: its heights there
// at A's end (x = 0) and at B's end.
struct LineEnds {
  double at_a_m;
  double at_b_m;
};
LineEnds FitLine(std::span<const double> heights_m, double spacing_m, double from_m, double to_m);

// The interdecile range of the heights about their straight line between two distances,
// corrected to an infinite path: the terrain irregularity delta h.
double TerrainIrregularity_m(std::span<const double> heights_m, double spacing_m, double from_m,
                             double to_m);

// Horizons, irregularity and effective heights of a profile (the point-to-point preparation).
PathGeometry AnalyseTerrain(std::span<const double> heights_m, double spacing_m, double antenna_a_m,
                            double antenna_b_m, double curvature_per_m);

// The median attenuation relative to free space at the path's distance, with what decides its
// mode: the smooth-Earth horizons' sum and the diffraction-to-scatter crossover distance.
struct Attenuation {
  double reference_dB = 0.0;
  double smooth_horizons_m = 0.0;   // d_Ls
  double crossover_m = 0.0;         // d_x
  double terrain_horizons_m = 0.0;  // d_L
  unsigned warnings = 0;
};
Attenuation ReferenceAttenuation(const PathGeometry& path, const Medium& medium);

// The attenuation for the percentages asked for, from the median one: the climate's median shift
// and the variabilities of time, location and situation combined as the mode says.
double AttenuationWithVariability(double reference_dB, const PathGeometry& path,
                                  const Medium& medium, Climate climate,
                                  const Variability& variability, const Percentages& percentages,
                                  unsigned& warnings);

// The standard normal deviate exceeded with probability q (0 < q < 1).
double NormalDeviateExceeded(double q);

}  // namespace brelix::itm::parts
