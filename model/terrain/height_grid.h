// A tile of terrain heights: a grid of samples at equal steps of latitude and longitude, read
// bilinearly, voids filled from the nearest samples that have a height.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelix::terrain {

// Where the samples lie: row 0 is the northernmost, column 0 the westernmost; the sample (r, c)
// lies at north_deg - r * step_lat_deg, west_deg + c * step_lon_deg.
struct GridPlacement {
  double north_deg = 0.0;
  double west_deg = 0.0;
  double step_lat_deg = 0.0;
  double step_lon_deg = 0.0;
  int rows = 0;
  int cols = 0;
};

// The heights of a tile, held as the file has them: 16-bit big-endian (SRTM, -32768 a void),
// from a memory map or from memory, or as floats (GeoTIFF, NaN a void).
class HeightGrid {
 public:
  // Big-endian 16-bit samples at `samples` (rows * cols of them), kept alive by `owner`;
  // `mapped` when they are a file's memory map, which another program may cut short.
  HeightGrid(std::string name, GridPlacement where, const unsigned char* samples,
             std::shared_ptr<const void> owner, bool mapped = false);
  HeightGrid(std::string name, GridPlacement where, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  const GridPlacement& Where() const { return where_; }
  bool Covers(double lat_deg, double lon_deg) const;

  // The height in metres at a point the grid covers, bilinear between the four samples around
  // it; a void corner is left out and the others weighted again, and where all four are void
  // the nearest samples with a height (up to 32 samples away) stand in. Empty, with the reason
  // in `error`, for a height outside -500 to 9000 m (a corrupt tile) or a void too wide.
  std::optional<double> HeightAt(double lat_deg, double lon_deg, std::string& error) const;

  // Samples as numbers, NaN for a void; false, with the reason in `error`, when the mapped
  // file was cut short under them.
  bool Samples(const int* rows, const int* cols, int count, double* out, std::string& error) const;

 private:
  std::optional<double> NearestHeight(int row, int col, std::string& error) const;

  std::string name_;
  GridPlacement where_;
  const unsigned char* be16_ = nullptr;
  std::shared_ptr<const void> owner_;
  bool mapped_ = false;
  std::vector<float> floats_;
  double per_lat_deg_ = 0.0;  // samples per degree, so that a point costs no division
  double per_lon_deg_ = 0.0;
};

}  // namespace brelix::terrain
