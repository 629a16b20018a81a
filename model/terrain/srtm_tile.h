// SRTM tiles as the download sites ship them: N45E010.hgt, 1201 x 1201 (3") or 3601 x 3601 (1")
// big-endian 16-bit heights, the one-degree square north and east of the corner its name gives,
// its edges shared with its neighbours; plain or zipped (N45E010.hgt.zip, N45E010.SRTMGL1.hgt.zip).
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "model/terrain/height_grid.h"

namespace brelix::terrain {

// "N45E010" for the tile whose south-west corner is 45 N, 10 E; "S01W073" for 1 S, 73 W.
std::string SrtmTileName(int south_deg, int west_deg);

// The tile's grid, or what is wrong with the file ("N45E010.hgt: 1000 bytes, not a 1\" or 3\"
// SRTM tile"). `path` is a plain .hgt (memory-mapped) or a .hgt.zip (unpacked into memory; its
// first member ending in .hgt).
std::variant<std::shared_ptr<const HeightGrid>, std::string> OpenSrtmTile(const std::string& path,
                                                                          int south_deg,
                                                                          int west_deg);

// Whether zipped tiles can be read by this build (libzip).
bool ZippedTilesReadable();

}  // namespace brelix::terrain
