// Finds and keeps the tiles of one folder.
#include "model/terrain/tile_set.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "model/terrain/srtm_tile.h"

namespace brelix::terrain {

namespace {

// Any failure of stat counts as absent, so NamedTile goes on to its next candidate name.
bool Exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}

std::string Lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

bool IsGeoTiffName(const std::string& name) {
  const std::string lower = Lower(name);
  return lower.ends_with(".tif") || lower.ends_with(".tiff");
}

}  // namespace

TileSet::TileSet(std::string folder, bool missing_as_sea, GeoTiffReader geotiff)
    : folder_(std::move(folder)), missing_as_sea_(missing_as_sea), geotiff_(std::move(geotiff)) {}

// The first call reads every GeoTIFF of the folder in name order, up to the first failure; later
// calls only search the grids kept. A folder that cannot be opened gives an empty list, not an
// error.
const HeightGrid* TileSet::GeoTiffAt(double lat_deg, double lon_deg, std::string& error) {
  if (!geotiffs_) {
    geotiffs_.emplace();
    if (DIR* dir = opendir(folder_.c_str())) {
      std::vector<std::string> names;
      while (const dirent* entry = readdir(dir)) {
        if (IsGeoTiffName(entry->d_name)) names.emplace_back(entry->d_name);
      }
      closedir(dir);
      // readdir gives no fixed order; sorted, the same grid wins where two overlap, and the same
      // file is named in an error.
      std::sort(names.begin(), names.end());
      for (const std::string& name : names) {
        // This message does not start with "no tile for ", so HeightAt refuses the point even when
        // missing tiles are taken as sea.
        if (!geotiff_) {
          geotiff_error_ = name + ": this run reads no GeoTIFF tiles (GDAL's module is missing)";
          break;
        }
        auto read = geotiff_(folder_ + "/" + name);
        if (auto* grid = std::get_if<std::shared_ptr<const HeightGrid>>(&read)) {
          geotiffs_->push_back(*grid);
        } else {
          geotiff_error_ = std::get<std::string>(read);
          break;
        }
      }
    }
  }
  // The failure is kept, and refuses every point that gets this far, also one that a grid read
  // before it covers.
  if (!geotiff_error_.empty()) {
    error = geotiff_error_;
    return nullptr;
  }
  for (const auto& grid : *geotiffs_) {
    if (grid->Covers(lat_deg, lon_deg)) return grid.get();
  }
  return nullptr;
}

// Null with `error` still empty means the folder has no such tile, which missing_ remembers. A
// broken file goes into neither srtm_ nor missing_, so the next call opens it again.
const HeightGrid* TileSet::NamedTile(int south, int west, std::string& error) {
  const std::pair<int, int> key{south, west};
  if (auto found = srtm_.find(key); found != srtm_.end()) return found->second.get();
  if (missing_.contains(key)) return nullptr;
  const std::string name = SrtmTileName(south, west);
  // The first name that exists decides: a plain tile goes before a zipped one, and a broken file
  // ends the search.
  for (const std::string& candidate :
       {name + ".hgt", Lower(name) + ".hgt", name + ".hgt.zip", Lower(name) + ".hgt.zip",
        name + ".SRTMGL1.hgt.zip", name + ".SRTMGL3.hgt.zip"}) {
    const std::string path = folder_ + "/" + candidate;
    if (!Exists(path)) continue;
    auto opened = OpenSrtmTile(path, south, west);
    if (auto* message = std::get_if<std::string>(&opened)) {
      error = *message;
      return nullptr;
    }
    auto grid = std::get<std::shared_ptr<const HeightGrid>>(opened);
    // Taken before the move empties `grid`; the map's shared_ptr then keeps the tile alive for
    // this pointer and for last_.
    const HeightGrid* tile = grid.get();
    srtm_.emplace(key, std::move(grid));
    return tile;
  }
  missing_.insert(key);
  return nullptr;
}

const HeightGrid* TileSet::TileAt(double lat_deg, double lon_deg, std::string& error) {
  // A path's points mostly lie in the tile of the point before.
  if (last_ != nullptr && last_->Covers(lat_deg, lon_deg)) return last_;
  const HeightGrid* tile = FindTile(lat_deg, lon_deg, error);
  if (tile != nullptr) last_ = tile;
  return tile;
}

const HeightGrid* TileSet::FindTile(double lat_deg, double lon_deg, std::string& error) {
  // floor, as a bare cast rounds towards zero: -0.5 must give -1 (S01), not 0.
  const int south = static_cast<int>(std::floor(lat_deg));
  const int west = static_cast<int>(std::floor(lon_deg));
  // A point on a tile's south or west edge lies on its neighbours' north or east edge too.
  const bool on_lat = lat_deg == south, on_lon = lon_deg == west;
  // At 45.0, 10.5 the keys are (45, 10) and (44, 10), each twice; at the corner 45, 10 they are
  // four different tiles. A repeated key costs only a lookup in missing_.
  const std::pair<int, int> keys[] = {{south, west},
                                      {on_lat ? south - 1 : south, west},
                                      {south, on_lon ? west - 1 : west},
                                      {on_lat ? south - 1 : south, on_lon ? west - 1 : west}};
  for (const auto& [s, w] : keys) {
    if (const HeightGrid* tile = NamedTile(s, w, error)) return tile;
    // `error` must be empty on entry, or the first absent tile would end the search here.
    if (!error.empty()) return nullptr;
  }
  if (const HeightGrid* tile = GeoTiffAt(lat_deg, lon_deg, error)) return tile;
  if (!error.empty()) return nullptr;
  const std::string name = SrtmTileName(south, west);
  // HeightAt knows a missing tile by the opening words of this message; change both together.
  error = "no tile for " + name + " (" + name + ".hgt, .hgt.zip or a GeoTIFF) in " + folder_;
  return nullptr;
}

std::optional<double> TileSet::HeightAt(double lat_deg, double lon_deg, std::string& error) {
  std::string reason;
  const HeightGrid* tile = TileAt(lat_deg, lon_deg, reason);
  if (tile == nullptr) {
    const bool missing = reason.starts_with("no tile for ");
    if (missing && missing_as_sea_) {
      sea_filled_.insert(SrtmTileName(static_cast<int>(std::floor(lat_deg)),
                                      static_cast<int>(std::floor(lon_deg))));
      return 0.0;
    }
    error = reason;
    return std::nullopt;
  }
  return tile->HeightAt(lat_deg, lon_deg, error);
}

}  // namespace brelix::terrain
