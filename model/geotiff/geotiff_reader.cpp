// GDAL's C interface, quiet: its errors come back as our message, never on standard error.
#include "model/geotiff/geotiff_reader.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace brelix::geotiff {

namespace {

// Reads one terrain tile through GDAL into heights and their placement. The checks go from opening
// the file to its geo-reference, grid direction, coordinate system and size, and each failure
// returns early with a message that names the file without its directory. Only a tile that passes
// them has its first band read whole, and its no-data samples become NaN.
std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

GeoTiffTile ReadGeoTiff(const std::string& path) {
  GeoTiffTile tile;
  const std::string name = BaseName(path);
  GDALAllRegister();
  CPLPushErrorHandler(CPLQuietErrorHandler);
  GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
  CPLPopErrorHandler();
  if (dataset == nullptr) {
    tile.error = name + ": not a GeoTIFF GDAL can read";
    return tile;
  }
  // Closes the dataset on every return below, refusals included.
  std::unique_ptr<void, void (*)(void*)> closer(dataset, [](void* d) { GDALClose(d); });
  double gt[6];
  // GDAL's default transform has steps of 1 and 1, so that pair counts as no geo-reference even
  // when the call succeeds.
  if (GDALGetGeoTransform(dataset, gt) != CE_None || (gt[1] == 1.0 && gt[5] == 1.0)) {
    tile.error = name + ": a GeoTIFF without a geo-reference";
    return tile;
  }
  // gt[2] and gt[4] are the rotation terms; gt[5], the step from row to row, is negative when row
  // 0 is the northernmost.
  if (gt[2] != 0.0 || gt[4] != 0.0 || gt[1] <= 0.0 || gt[5] >= 0.0) {
    tile.error = name + ": a GeoTIFF whose grid is rotated or runs south to north";
    return tile;
  }
  const char* wkt = GDALGetProjectionRef(dataset);
  // A file that names no coordinate system passes and is taken as latitude and longitude.
  if (wkt != nullptr && *wkt != '\0') {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(wkt);
    const bool geographic = srs != nullptr && OSRIsGeographic(srs);
    if (srs != nullptr) OSRDestroySpatialReference(srs);
    if (!geographic) {
      tile.error = name + ": a GeoTIFF not in latitude and longitude";
      return tile;
    }
  }
  const int cols = GDALGetRasterXSize(dataset), rows = GDALGetRasterYSize(dataset);
  // The upper limit also bounds the buffer below: 20000 x 20000 floats take 1.6 GB.
  if (cols < 2 || rows < 2 || cols > 20000 || rows > 20000 || GDALGetRasterCount(dataset) < 1) {
    tile.error = name + ": a GeoTIFF of " + std::to_string(cols) + " x " + std::to_string(rows) +
                 " samples, not 2 to 20000 a side";
    return tile;
  }
  // A sample stands for its area (its centre) unless the file says it is a point.
  const char* area = GDALGetMetadataItem(dataset, "AREA_OR_POINT", nullptr);
  const double offset = area != nullptr && std::strcmp(area, "Point") == 0 ? 0.0 : 0.5;
  tile.where = {gt[3] + offset * gt[5], gt[0] + offset * gt[1], -gt[5], gt[1], rows, cols};
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  tile.heights_m.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  CPLPushErrorHandler(CPLQuietErrorHandler);
  const CPLErr read = GDALRasterIO(band, GF_Read, 0, 0, cols, rows, tile.heights_m.data(), cols,
                                   rows, GDT_Float32, 0, 0);
  CPLPopErrorHandler();
  if (read != CE_None) {
    // A failed read may have filled part of the buffer; a refused tile carries no heights.
    tile.heights_m.clear();
    tile.error = name + ": the GeoTIFF's heights cannot be read (a damaged file)";
    return tile;
  }
  int has_no_data = 0;
  const double no_data = GDALGetRasterNoDataValue(band, &has_no_data);
  if (has_no_data) {
    for (float& h : tile.heights_m) {
      // The samples were read as floats, so the double is rounded the same way before comparing. A
      // no-data value of NaN equals nothing, but its samples are NaN already.
      if (h == static_cast<float>(no_data)) h = std::nanf("");
    }
  }
  return tile;
}

}  // namespace brelix::geotiff
