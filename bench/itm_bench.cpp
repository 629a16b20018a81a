// The Irregular Terrain Model alone over a 600-point profile (target: at most 20 us a path),
// and the profile sampled from 3" tiles for a 62 km path.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/itm/point_to_point.h"

namespace {

// A 600-point, 55 km profile with two ridges over rolling ground: beyond the horizon, so that
// every part of the model (horizons, irregularity, diffraction, scatter line) is taken.
std::vector<double> TwoRidges() {
  std::vector<double> heights(600);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double x = static_cast<double>(i) / 599.0;
    heights[i] = 200.0 + 40.0 * std::sin(x * 37.0) +
                 450.0 * std::exp(-std::pow((x - 0.3) / 0.05, 2)) +
                 380.0 * std::exp(-std::pow((x - 0.7) / 0.06, 2));
  }
  return heights;
}

void BM_ItmPointToPoint600Points(benchmark::State& state) {
  const std::vector<double> heights = TwoRidges();
  brelix::itm::PathInputs inputs;
  for (auto _ : state) {
    auto result = brelix::itm::PredictPointToPoint({92.5, heights}, inputs);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ItmPointToPoint600Points)->Unit(benchmark::kMicrosecond);

}  // namespace
