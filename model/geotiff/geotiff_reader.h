// A GeoTIFF terrain tile (Copernicus GLO-30 and others) read through GDAL: its first band as
// heights in metres, placed by its own geo-reference in latitude and longitude.
#pragma once

#include <string>
#include <vector>

#include "model/terrain/height_grid.h"

namespace brelix::geotiff {

struct GeoTiffTile {
  std::string error;  // why the file cannot serve, when not empty
  terrain::GridPlacement where;
  std::vector<float> heights_m;  // rows * cols, row 0 the northernmost; NaN for no data
};

// Reads the tile; refuses a file GDAL cannot open, one without a geo-reference, one not in
// latitude and longitude, and one larger than 20000 samples a side.
GeoTiffTile ReadGeoTiff(const std::string& path);

}  // namespace brelix::geotiff
