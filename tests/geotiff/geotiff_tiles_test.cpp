// GeoTIFF tiles the test writes with GDAL: placed by their geo-reference whatever their names,
// read as the SRTM tile of the same heights, refused without a geo-reference; through the
// executable and its module too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "tests/support/temp_dir.h"

#ifdef BRELIX_TEST_HAVE_GEOTIFF
#include <gdal.h>

#include "model/geotiff/geotiff_reader.h"
#include "model/terrain/tile_set.h"
#endif

namespace brelix {
namespace {

#ifndef BRELIX_TEST_HAVE_GEOTIFF
// Without GDAL this is the suite's one test, so a run reports a skip and its reason instead of
// showing no GeoTIFF tests.
TEST(GeoTiffTiles, NeedGdal) {
  GTEST_SKIP() << "this build has no GDAL (libgdal-dev)";
}
#else

// The degrees go into sine and cosine as radians, so the surface rises and falls several times
// within one tile; the heights stay between -50 and 650.
double Rolling(double lat, double lon) {
  return 300.0 + 200.0 * std::sin(lat * 40.0) + 150.0 * std::cos(lon * 25.0);
}

// A 1201 x 1201 tile of 3" samples over 45-46 N, 10-11 E, the samples as points on the
// degree lines as SRTM's, or without a geo-reference.
void WriteGeoTiff(const std::string& path, bool georeferenced) {
  // Drivers must be registered before the lookup by name can find one.
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  const int side = 1201;
  GDALDatasetH d = GDALCreate(driver, path.c_str(), side, side, 1, GDT_Float32, nullptr);
  ASSERT_NE(d, nullptr);
  if (georeferenced) {
    const double step = 1.0 / (side - 1);
    // GDAL's origin is the outer corner of the top left pixel, not its centre. Half a step west
    // and north puts the centre of column 0 on 10 E and that of column 1200 on 11 E. The last term
    // is negative because rows run southwards.
    double gt[6] = {10.0 - step / 2, step, 0.0, 46.0 + step / 2, 0.0, -step};
    GDALSetGeoTransform(d, gt);
    GDALSetProjection(
        d,
        "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
        "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]");
  }
  std::vector<float> heights(static_cast<std::size_t>(side) * side);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      heights[static_cast<std::size_t>(r) * side + c] =
          static_cast<float>(Rolling(46.0 - r / 1200.0, 10.0 + c / 1200.0));
    }
  }
  ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(d, 1), GF_Write, 0, 0, side, side, heights.data(), side,
                         side, GDT_Float32, 0, 0),
            CE_None);
  // Closing flushes the dataset to disk, which must happen before a tile set reads the file.
  GDALClose(d);
}

// Turns the reader's result into the variant the tile set takes: the error text if there is one,
// otherwise a shared grid that takes over the heights by move.
terrain::GeoTiffReader Reader() {
  return [](const std::string& path)
             -> std::variant<std::shared_ptr<const terrain::HeightGrid>, std::string> {
    geotiff::GeoTiffTile tile = geotiff::ReadGeoTiff(path);
    if (!tile.error.empty()) return tile.error;
    return std::make_shared<const terrain::HeightGrid>("tile", tile.where,
                                                       std::move(tile.heights_m));
  };
}

TEST(GeoTiffTiles, PlacedByTheirGeoReferenceAndReadBilinearly) {
  test_support::TempDir dir;
  WriteGeoTiff(dir.File("copernicus any name.tif"), true);
  terrain::TileSet tiles(dir.path(), false, Reader());
  std::mt19937 random(7);
  // Keeping off the tile's edges leaves r and c between 1 and 1198, so the neighbours at r + 1 and
  // c + 1 are inside the grid.
  std::uniform_real_distribution<double> fraction(0.001, 0.999);
  for (int i = 0; i < 200; ++i) {
    const double lat = 45.0 + fraction(random), lon = 10.0 + fraction(random);
    const double fr = (46.0 - lat) * 1200.0, fc = (lon - 10.0) * 1200.0;
    const int r = static_cast<int>(fr), c = static_cast<int>(fc);
    // Rounded through float as the stored samples are: near 600 a float's spacing is about
    // 0.00006, far coarser than the tolerance below.
    auto at = [](int rr, int cc) {
      return static_cast<double>(
          static_cast<float>(Rolling(46.0 - rr / 1200.0, 10.0 + cc / 1200.0)));
    };
    // The weights towards the southern row and the eastern column: fr = 30.25 gives r = 30 and t =
    // 0.25.
    const double t = fr - r, u = fc - c;
    const double expected = (1 - t) * ((1 - u) * at(r, c) + u * at(r, c + 1)) +
                            t * ((1 - u) * at(r + 1, c) + u * at(r + 1, c + 1));
    std::string error;
    const auto h = tiles.HeightAt(lat, lon, error);
    ASSERT_TRUE(h) << error;
    EXPECT_NEAR(*h, expected, 1e-6);
  }
}

TEST(GeoTiffTiles, OneWithoutAGeoReferenceIsRefused) {
  test_support::TempDir dir;
  WriteGeoTiff(dir.File("plain.tif"), false);
  terrain::TileSet tiles(dir.path(), false, Reader());
  std::string error;
  EXPECT_FALSE(tiles.HeightAt(45.5, 10.5, error));
  EXPECT_EQ(error, "plain.tif: a GeoTIFF without a geo-reference");
}

TEST(GeoTiffTiles, TheExecutableReadsThemThroughItsModule) {
  test_support::TempDir dir;
  WriteGeoTiff(dir.File("glo30.tif"), true);
  // popen hands the line to a shell, so the quotes keep the directory one argument.
  const std::string command = std::string(BRELIX_COMMAND) +
                              " profile 45.5,10.1 45.5,10.9 --json --dem '" + dir.path() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // The output has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  EXPECT_EQ(pclose(pipe), 0) << out;
  EXPECT_NE(out.find("\"itm_loss_db\":"), std::string::npos) << out;
  EXPECT_NE(out.find("\"points\":674"), std::string::npos) << out;
}
#endif

}  // namespace
}  // namespace brelix
