// GDAL's GeoTIFF reader as a module of its own (brelix-geotiff.so): its table.
#include "model/geotiff/geotiff_module.h"

namespace {

constexpr brelix::geotiff::GeoTiffModule kGeoTiff{brelix::geotiff::kGeoTiffModuleInterface,
                                                  &brelix::geotiff::ReadGeoTiff};

}  // namespace

extern "C" const brelix::geotiff::GeoTiffModule* brelix_geotiff_module() {
  return &kGeoTiff;
}
