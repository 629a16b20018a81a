// What the GeoTIFF module (brelix-geotiff.so), the only part of BRELIX that links GDAL, gives
// the process entry: one C entry point that returns its table.
#pragma once

#include <string>

#include "model/geotiff/geotiff_reader.h"

namespace brelix::geotiff {

inline constexpr int kGeoTiffModuleInterface = 1;

struct GeoTiffModule {
  int interface = kGeoTiffModuleInterface;
  GeoTiffTile (*read)(const std::string& path) = nullptr;
};

}  // namespace brelix::geotiff

extern "C" const brelix::geotiff::GeoTiffModule* brelix_geotiff_module();
