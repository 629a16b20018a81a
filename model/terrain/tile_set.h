// The tiles of a folder, opened as a path needs them: SRTM tiles by their names (N45E010.hgt,
// .hgt.zip, .SRTMGL1.hgt.zip, either case), GeoTIFF tiles by their own georeference (the folder
// indexed once, through the reader handed in).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/terrain/height_grid.h"

namespace brelix::terrain {

// Reads a GeoTIFF file into a grid, or says what is wrong with it ("no geo-reference"); empty
// when this run has no GeoTIFF reader.
using GeoTiffReader =
    std::function<std::variant<std::shared_ptr<const HeightGrid>, std::string>(const std::string&)>;

class TileSet {
 public:
  // `missing_as_sea`: a point no tile covers is at sea level (and SeaFilled says so) instead of
  // refused.
  TileSet(std::string folder, bool missing_as_sea, GeoTiffReader geotiff = {});

  // The height at a point (degrees, north and east positive), or empty with the reason in
  // `error`: the missing tile by its file name, or what is wrong with the tile.
  std::optional<double> HeightAt(double lat_deg, double lon_deg, std::string& error);

  // The tile that covers a point, opened if need be; null with the reason where none does.
  const HeightGrid* TileAt(double lat_deg, double lon_deg, std::string& error);

  // The tiles missing that were taken as sea, by name.
  const std::set<std::string>& SeaFilled() const { return sea_filled_; }

 private:
  // The SRTM tile of that corner, opened once; null where the folder has none (or, with
  // `error`, where it is broken).
  const HeightGrid* NamedTile(int south, int west, std::string& error);
  const HeightGrid* GeoTiffAt(double lat_deg, double lon_deg, std::string& error);
  const HeightGrid* FindTile(double lat_deg, double lon_deg, std::string& error);

  std::string folder_;
  bool missing_as_sea_;
  GeoTiffReader geotiff_;
  std::map<std::pair<int, int>, std::shared_ptr<const HeightGrid>> srtm_;
  std::set<std::pair<int, int>> missing_;
  std::optional<std::vector<std::shared_ptr<const HeightGrid>>> geotiffs_;
  std::string geotiff_error_;
  std::set<std::string> sea_filled_;
  const HeightGrid* last_ = nullptr;  // the tile found last
};

}  // namespace brelix::terrain
