// What the profile tells the model: the horizons, the terrain irregularity and the effective
// antenna heights (the point-to-point preparation of the Irregular Terrain Model).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/itm/model_parts.h"

namespace brelix::itm::parts {

namespace {

// Fortran's DIM: the positive difference.
double PositiveDifference(double a, double b) {
  return a > b ? a - b : 0.0;
}

}  // namespace

double MeanMiddleHeight_m(std::span<const double> heights_m) {
  // From the point a tenth of the intervals (plus two) in to the one as far from B's end.
  const auto intervals = static_cast<long>(heights_m.size()) - 1;
  const auto first = static_cast<long>(3.0 + 0.1 * static_cast<double>(intervals)) - 3;
  const long last = intervals - first;
  double sum = 0.0;
  for (long i = first; i <= last; ++i) sum += heights_m[static_cast<std::size_t>(i)];
  return sum / static_cast<double>(last - first + 1);
}

void FindHorizons(std::span<const double> heights_m, double spacing_m, double curvature_per_m,
                  PathGeometry& path) {
  const std::size_t intervals = heights_m.size() - 1;
  const double distance = path.distance_m;
  const double top_a = heights_m.front() + path.antenna_m[0];
  const double top_b = heights_m.back() + path.antenna_m[1];
  const double half_curvature = 0.5 * curvature_per_m;
  // Start from the straight ray between the antennas, each end's angle below the horizontal.
  const double slope = (top_b - top_a) / distance;
  path.horizon_angle_rad[0] = slope - half_curvature * distance;
  path.horizon_angle_rad[1] = -slope - half_curvature * distance;
  path.horizon_distance_m[0] = distance;
  path.horizon_distance_m[1] = distance;
  double from_a = 0.0;
  double from_b = distance;
  bool a_clear = true;
  for (std::size_t i = 1; i < intervals; ++i) {
    from_a += spacing_m;
    from_b -= spacing_m;
    const double above_a =
        heights_m[i] - (half_curvature * from_a + path.horizon_angle_rad[0]) * from_a - top_a;
    if (above_a > 0.0) {
      path.horizon_angle_rad[0] += above_a / from_a;
      path.horizon_distance_m[0] = from_a;
      a_clear = false;
    }
    // B's horizon can only be nearer B than A's is to A once A's ray is blocked.
    if (!a_clear) {
      const double above_b =
          heights_m[i] - (half_curvature * from_b + path.horizon_angle_rad[1]) * from_b - top_b;
      if (above_b > 0.0) {
        path.horizon_angle_rad[1] += above_b / from_b;
        path.horizon_distance_m[1] = from_b;
      }
    }
  }
}

LineEnds FitLine(std::span<const double> heights_m, double spacing_m, double from_m, double to_m) {
  const double intervals = static_cast<double>(heights_m.size() - 1);
  // The whole points inside the stretch; at least one interval of it.
  double first = static_cast<int>(PositiveDifference(from_m / spacing_m, 0.0));
  double last = intervals - static_cast<int>(PositiveDifference(intervals, to_m / spacing_m));
  if (last <= first) {
    first = PositiveDifference(first, 1.0);
    last = intervals - PositiveDifference(intervals, last + 1.0);
  }
  auto index = static_cast<std::size_t>(first);
  const auto end_index = static_cast<std::size_t>(last);
  const std::size_t count = end_index - index;
  const double length = last - first;
  // x runs from -length/2 to +length/2 about the stretch's middle.
  double x = -0.5 * length;
  const double middle = last + x;
  double sum = 0.5 * (heights_m[index] + heights_m[end_index]);
  double moment = 0.5 * (heights_m[index] - heights_m[end_index]) * x;
  for (std::size_t i = 2; i <= count; ++i) {
    ++index;
    x += 1.0;
    sum += heights_m[index];
    moment += heights_m[index] * x;
  }
  const double mean = sum / length;
  const double slope = moment * 12.0 / ((length * length + 2.0) * length);
  return {mean - slope * middle, mean + slope * (intervals - middle)};
}

double TerrainIrregularity_m(std::span<const double> heights_m, double spacing_m, double from_m,
                             double to_m) {
  const std::size_t intervals = heights_m.size() - 1;
  double x = from_m / spacing_m;
  const double x_end = to_m / spacing_m;
  if (x_end - x < 2.0) return 0.0;
  // Resample the stretch at n points; the deciles are the tenth point from either end.
  const int decile = std::clamp(static_cast<int>(0.1 * (x_end - x + 8.0)), 4, 25);
  const int n = 10 * decile - 5;
  const double samples_intervals = n - 1;
  std::vector<double> samples(static_cast<std::size_t>(n));
  const double step = (x_end - x) / samples_intervals;
  auto k = static_cast<std::size_t>(x + 1.0);
  x -= static_cast<double>(k);
  for (double& sample : samples) {
    while (x > 0.0 && k < intervals) {
      x -= 1.0;
      ++k;
    }
    k = std::min(k, intervals);
    sample = heights_m[k] + (heights_m[k] - heights_m[k - 1]) * x;
    x += step;
  }
  const LineEnds line = FitLine(samples, 1.0, 0.0, samples_intervals);
  const double line_step = (line.at_b_m - line.at_a_m) / samples_intervals;
  double on_line = line.at_a_m;
  for (double& sample : samples) {
    sample -= on_line;
    on_line += line_step;
  }
  auto nth_largest = [&samples](int rank) {
    auto at = samples.begin() + rank;
    std::nth_element(samples.begin(), at, samples.end(), std::greater<>());
    return *at;
  };
  const double range = nth_largest(decile - 1) - nth_largest(n - decile);
  return range / (1.0 - 0.8 * std::exp(-(to_m - from_m) / 50.0e3));
}

PathGeometry AnalyseTerrain(std::span<const double> heights_m, double spacing_m, double antenna_a_m,
                            double antenna_b_m, double curvature_per_m) {
  PathGeometry path;
  const std::size_t intervals = heights_m.size() - 1;
  path.distance_m = static_cast<double>(intervals) * spacing_m;
  path.antenna_m[0] = antenna_a_m;
  path.antenna_m[1] = antenna_b_m;
  FindHorizons(heights_m, spacing_m, curvature_per_m, path);
  // The irregularity of the ground between the antennas' foregrounds.
  double near_a = std::min(15.0 * antenna_a_m, 0.1 * path.horizon_distance_m[0]);
  double near_b = path.distance_m - std::min(15.0 * antenna_b_m, 0.1 * path.horizon_distance_m[1]);
  path.irregularity_m = TerrainIrregularity_m(heights_m, spacing_m, near_a, near_b);
  const double dh = path.irregularity_m;
  auto smooth_horizon = [&](int j) {
    return std::sqrt(2.0 * path.effective_height_m[j] / curvature_per_m) *
           std::exp(-0.07 * std::sqrt(dh / std::max(path.effective_height_m[j], 5.0)));
  };
  if (path.horizon_distance_m[0] + path.horizon_distance_m[1] > 1.5 * path.distance_m) {
    // A line-of-sight path: the heights above the ground's straight line, the horizons those
    // of a rough Earth.
    const LineEnds line = FitLine(heights_m, spacing_m, near_a, near_b);
    path.effective_height_m[0] = antenna_a_m + PositiveDifference(heights_m.front(), line.at_a_m);
    path.effective_height_m[1] = antenna_b_m + PositiveDifference(heights_m.back(), line.at_b_m);
    for (int j = 0; j < 2; ++j) path.horizon_distance_m[j] = smooth_horizon(j);
    const double horizons = path.horizon_distance_m[0] + path.horizon_distance_m[1];
    if (horizons <= path.distance_m) {
      // Raise the heights until the horizons meet over the path.
      const double ratio = path.distance_m / horizons;
      for (int j = 0; j < 2; ++j) {
        path.effective_height_m[j] *= ratio * ratio;
        path.horizon_distance_m[j] = smooth_horizon(j);
      }
    }
    for (int j = 0; j < 2; ++j) {
      const double smooth = std::sqrt(2.0 * path.effective_height_m[j] / curvature_per_m);
      path.horizon_angle_rad[j] = (0.65 * dh * (smooth / path.horizon_distance_m[j] - 1.0) -
                                   2.0 * path.effective_height_m[j]) /
                                  smooth;
    }
  } else {
    // Beyond the horizon: each antenna above the line through its own foreground.
    const double at_a =
        FitLine(heights_m, spacing_m, near_a, 0.9 * path.horizon_distance_m[0]).at_a_m;
    const double at_b =
        FitLine(heights_m, spacing_m, path.distance_m - 0.9 * path.horizon_distance_m[1], near_b)
            .at_b_m;
    path.effective_height_m[0] = antenna_a_m + PositiveDifference(heights_m.front(), at_a);
    path.effective_height_m[1] = antenna_b_m + PositiveDifference(heights_m.back(), at_b);
  }
  return path;
}

}  // namespace brelix::itm::parts
