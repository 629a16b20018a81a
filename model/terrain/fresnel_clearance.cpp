// The first Fresnel zone over the bulged ground.
#include "model/terrain/fresnel_clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/calc/earth.h"

namespace brelix::terrain {

double EarthRadius_m() {
  return static_cast<double>(calc::kEarthRadius_km) * 1000.0;
}

// Walks the profile once, keeping the least clearance and the largest shortfall of either mast as
// it goes. It needs at least two heights and a positive spacing, since total is a divisor below.
Clearance ClearanceOf(std::span<const double> heights_m, double spacing_m, double mast_a_m,
                      double mast_b_m, double frequency_MHz, double k) {
  Clearance out;
  const std::size_t n = heights_m.size();
  const double total = spacing_m * static_cast<double>(n - 1);
  const double wavelength_m = 299.792458 / frequency_MHz;
  const double radius = k * EarthRadius_m();
  const double top_a = heights_m.front() + mast_a_m;
  const double top_b = heights_m.back() + mast_b_m;
  double need_a = 0.0, need_b = 0.0;
  out.worst = n / 2;
  out.worst_f1 = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    ClearancePoint p;
    p.distance_m = spacing_m * static_cast<double>(i);
    const double d1 = p.distance_m, d2 = total - d1;
    const double x = d1 / total;
    p.ground_m = heights_m[i];
    // With 25 km to either end and an effective radius of 8500 km, this is 625e6 / 17e6, about
    // 36.8 m.
    p.bulge_m = d1 * d2 / (2.0 * radius);
    p.line_of_sight_m = top_a + (top_b - top_a) * x;
    p.f1_radius_m = std::sqrt(wavelength_m * d1 * d2 / total);
    const double above = p.line_of_sight_m - p.ground_m - p.bulge_m;
    // F1 shrinks to zero at the antennas, so the ends get infinity instead of a division by zero.
    p.clearance_f1 =
        i == 0 || i + 1 == n ? std::numeric_limits<double>::infinity() : above / p.f1_radius_m;
    if (i > 0 && i + 1 < n) {
      // A ray that just touches the ground already counts as blocked.
      if (above <= 0.0) out.line_of_sight = false;
      if (p.clearance_f1 < out.worst_f1) {
        out.worst_f1 = p.clearance_f1;
        out.worst = i;
      }
      // What each end's mast must add for 60% of F1 here: raising A's top by t raises the ray
      // here by t (1 - x).
      const double short_by = p.ground_m + p.bulge_m + 0.6 * p.f1_radius_m - p.line_of_sight_m;
      // A shortfall of 3 m a quarter of the way along asks 3 / 0.75 = 4 m more of A, or 3 / 0.25 =
      // 12 m more of B. Both needs start at zero, so room to spare never lowers a mast.
      need_a = std::max(need_a, short_by / (1.0 - x));
      need_b = std::max(need_b, short_by / x);
    }
    out.points.push_back(p);
  }
  if (n <= 2) out.worst_f1 = std::numeric_limits<double>::infinity();
  out.mast_a_for_60_m = mast_a_m + need_a;
  out.mast_b_for_60_m = mast_b_m + need_b;
  return out;
}

// Ray, bulge and F1 must follow the same formulas as ClearanceOf, or the two would disagree about
// one path.
double WorstClearanceF1(std::span<const double> heights_m, double spacing_m, double mast_a_m,
                        double mast_b_m, double frequency_MHz, double k) {
  const std::size_t n = heights_m.size();
  const double total = spacing_m * static_cast<double>(n - 1);
  const double wavelength_m = 299.792458 / frequency_MHz;
  const double radius = k * EarthRadius_m();
  const double top_a = heights_m.front() + mast_a_m, top_b = heights_m.back() + mast_b_m;
  // The least of the clearances' signed squares, which keep their order: no root per point.
  double worst = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double d1 = spacing_m * static_cast<double>(i), d2 = total - d1;
    const double ray = top_a + (top_b - top_a) * d1 / total;
    const double above = ray - heights_m[i] - d1 * d2 / (2.0 * radius);
    // Multiplying by the absolute value keeps the sign: 2 m short with an F1 of 4 m gives -4 / 16
    // = -0.25, which the return turns into -0.5.
    worst = std::min(worst, above * std::abs(above) * total / (wavelength_m * d1 * d2));
  }
  return std::isfinite(worst) ? std::copysign(std::sqrt(std::abs(worst)), worst) : worst;
}

}  // namespace brelix::terrain
