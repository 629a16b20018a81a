// The line of sight between the antennas over an Earth of effective radius k R, the first
// Fresnel zone about it, and how far the ground keeps out of it.
#pragma once

#include <span>
#include <vector>

namespace brelix::terrain {

// One point of the profile as the picture and --tsv show it, heights above sea level.
struct ClearancePoint {
  double distance_m = 0.0;  // from A
  double ground_m = 0.0;
  double bulge_m = 0.0;          // the Earth's bulge over the chord from A to B
  double line_of_sight_m = 0.0;  // the ray between the antennas, over the chord
  double f1_radius_m = 0.0;
  double clearance_f1 = 0.0;  // (ray - ground - bulge) / F1 radius; +inf at the ends
};

struct Clearance {
  std::vector<ClearancePoint> points;
  bool line_of_sight = true;     // no point reaches the ray
  std::size_t worst = 0;         // the point of least clearance (the middle when there is none)
  double worst_f1 = 0.0;         // its clearance as a fraction of F1
  double mast_a_for_60_m = 0.0;  // A's mast that gives 60% of F1 everywhere, B's unchanged
  double mast_b_for_60_m = 0.0;
};

// The clearance of a profile at equal spacing for masts above the ground at either end,
// frequency_MHz and the effective radius factor k.
Clearance ClearanceOf(std::span<const double> heights_m, double spacing_m, double mast_a_m,
                      double mast_b_m, double frequency_MHz, double k);

// ClearanceOf's worst_f1 alone, for many paths: no point kept and no root per point.
double WorstClearanceF1(std::span<const double> heights_m, double spacing_m, double mast_a_m,
                        double mast_b_m, double frequency_MHz, double k);

// The Earth's radius the bulge is taken on: the calculations' sphere.
double EarthRadius_m();

}  // namespace brelix::terrain
