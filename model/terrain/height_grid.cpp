// Bilinear heights with voids left out.
#include "model/terrain/height_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/terrain/mapped_read_guard.h"

namespace brelix::terrain {

namespace {

// AbsurdHeight spells these two limits out in its message, so a change here must be made there
// too.
constexpr double kLowest_m = -500.0;
constexpr double kHighest_m = 9000.0;
constexpr int kWidestVoid = 32;

std::string AbsurdHeight(const std::string& name, double height, int row, int col) {
  char text[200];
  std::snprintf(text, sizeof text,
                "%s: a height of %g m at row %d, column %d, outside -500 to 9000 m: the tile is "
                "corrupt",
                name.c_str(), height, row, col);
  return text;
}

}  // namespace

// Only the pointer is stored, so the samples live as long as owner_ holds them. A non-null be16_
// is also what tells Samples to decode bytes rather than read floats_.
HeightGrid::HeightGrid(std::string name, GridPlacement where, const unsigned char* samples,
                       std::shared_ptr<const void> owner, bool mapped)
    : name_(std::move(name)),
      where_(where),
      be16_(samples),
      owner_(std::move(owner)),
      mapped_(mapped),
      per_lat_deg_(1.0 / where.step_lat_deg),
      per_lon_deg_(1.0 / where.step_lon_deg) {}

HeightGrid::HeightGrid(std::string name, GridPlacement where, std::vector<float> samples)
    : name_(std::move(name)),
      where_(where),
      floats_(std::move(samples)),
      per_lat_deg_(1.0 / where.step_lat_deg),
      per_lon_deg_(1.0 / where.step_lon_deg) {}

// The last row lies rows - 1 steps south of the first: 1201 rows of 1/1200 degree from 48 end at
// 47. Edges are included, so a point on a shared border is covered by both tiles.
bool HeightGrid::Covers(double lat_deg, double lon_deg) const {
  const double south = where_.north_deg - where_.step_lat_deg * (where_.rows - 1);
  const double east = where_.west_deg + where_.step_lon_deg * (where_.cols - 1);
  return lat_deg >= south && lat_deg <= where_.north_deg && lon_deg >= where_.west_deg &&
         lon_deg <= east;
}

// Takes at most four samples a call, the size of the local arrays, and checks neither count nor
// the indices; callers must keep them inside the grid.
bool HeightGrid::Samples(const int* rows, const int* cols, int count, double* out,
                         std::string& error) const {
  constexpr int kMost = 4;
  std::size_t at[kMost] = {};
  for (int i = 0; i < count; ++i) {
    at[i] = static_cast<std::size_t>(rows[i]) * static_cast<std::size_t>(where_.cols) +
            static_cast<std::size_t>(cols[i]);
  }
  if (be16_ == nullptr) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<double>(floats_[at[i]]);
    return true;
  }
  std::int16_t values[kMost] = {};
  // A mapped page can vanish under the read, so these bytes are fetched only through the guard.
  if (mapped_) {
    if (!ReadMappedSamples(be16_, at, count, values)) {
      error = name_ + ": the file was cut short while it was read (changed by another program?)";
      return false;
    }
  } else {
    for (int i = 0; i < count; ++i) {
      // The high byte comes first: FF 38 becomes 0xFF38, which as a signed number is -200.
      values[i] = static_cast<std::int16_t>(
          static_cast<std::uint16_t>(be16_[2 * at[i]] << 8 | be16_[2 * at[i] + 1]));
    }
  }
  for (int i = 0; i < count; ++i) {
    // Voids become NaN here, so callers test for them in one way whether the tile holds integers
    // or floats.
    out[i] = values[i] == -32768 ? std::nan("") : static_cast<double>(values[i]);
  }
  return true;
}

// Searches square rings outwards and returns the plain mean of the first ring that has a height.
// The centre is not tried, as HeightAt comes here only after finding all four corners void.
std::optional<double> HeightGrid::NearestHeight(int row, int col, std::string& error) const {
  for (int ring = 1; ring <= kWidestVoid; ++ring) {
    double sum = 0.0;
    int count = 0;
    for (int r = std::max(0, row - ring); r <= std::min(where_.rows - 1, row + ring); ++r) {
      for (int c = std::max(0, col - ring); c <= std::min(where_.cols - 1, col + ring); ++c) {
        // Keeps only the border of the square, 8 samples for ring 1 and 16 for ring 2, since the
        // inside was searched by earlier rings.
        if (std::max(std::abs(r - row), std::abs(c - col)) != ring) continue;
        double h = 0.0;
        if (!Samples(&r, &c, 1, &h, error)) return std::nullopt;
        if (std::isnan(h)) continue;
        if (h < kLowest_m || h > kHighest_m) {
          error = AbsurdHeight(name_, h, r, c);
          return std::nullopt;
        }
        sum += h;
        ++count;
      }
    }
    if (count > 0) return sum / count;
  }
  char text[160];
  std::snprintf(text, sizeof text, "%s: a void wider than %d samples around row %d, column %d",
                name_.c_str(), kWidestVoid, row, col);
  error = text;
  return std::nullopt;
}

std::optional<double> HeightGrid::HeightAt(double lat_deg, double lon_deg,
                                           std::string& error) const {
  const double fr = (where_.north_deg - lat_deg) * per_lat_deg_;
  const double fc = (lon_deg - where_.west_deg) * per_lon_deg_;
  // Stopping at the last row but one keeps r0 + 1 inside the grid: on the southern edge of 1201
  // rows fr is 1200, so r0 is 1199 and t is 1. The grid needs two rows and two columns for this.
  const int r0 = std::clamp(static_cast<int>(std::floor(fr)), 0, where_.rows - 2);
  const int c0 = std::clamp(static_cast<int>(std::floor(fc)), 0, where_.cols - 2);
  const double t = std::clamp(fr - r0, 0.0, 1.0);
  const double u = std::clamp(fc - c0, 0.0, 1.0);
  // In the order of rows and cols below. With t = 0.25 and u = 0.5 the weights are 0.375, 0.375,
  // 0.125 and 0.125.
  const double weights[4] = {(1 - t) * (1 - u), (1 - t) * u, t * (1 - u), t * u};
  const int rows[4] = {r0, r0, r0 + 1, r0 + 1};
  const int cols[4] = {c0, c0 + 1, c0, c0 + 1};
  double heights[4];
  if (!Samples(rows, cols, 4, heights, error)) return std::nullopt;
  double sum = 0.0;
  double weight = 0.0;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const double h = heights[i];
    if (std::isnan(h)) continue;
    if (h < kLowest_m || h > kHighest_m) {
      error = AbsurdHeight(name_, h, rows[i], cols[i]);
      return std::nullopt;
    }
    any = true;
    sum += weights[i] * h;
    weight += weights[i];
  }
  // Dividing by the weight actually used makes up for void corners: if one of weight 0.375 is
  // missing, the sum is divided by 0.625.
  if (any && weight > 0.0) return sum / weight;
  if (any) {
    // Only corners of no weight have heights: the point lies on a void's edge.
    for (const double h : heights) {
      if (!std::isnan(h)) return h;
    }
  }
  return NearestHeight(std::clamp(static_cast<int>(std::lround(fr)), 0, where_.rows - 1),
                       std::clamp(static_cast<int>(std::lround(fc)), 0, where_.cols - 1), error);
}

}  // namespace brelix::terrain
