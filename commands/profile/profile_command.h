// `brelix profile A B`: the path over its terrain.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/common/calc_io.h"
#include "commands/common/station_arguments.h"
#include "model/terrain/tile_set.h"

namespace brelix::profile {

// Runs `brelix profile` with the arguments after `profile`: 0 with the report on `out`, 1 when
// the path cannot be had (a tile missing or broken, a profile file wrong, a station unknown,
// ITM refusing the path), 2 for a usage error. The whole report is written at once, or nothing.
// `geotiff` reads GeoTIFF tiles (empty where GDAL's module is missing).
int RunProfile(std::span<const std::string_view> arguments, commands::TextOutput& out,
               commands::TextOutput& err, const commands::PlaceFinder& places = {},
               const std::string& data_directory = {}, terrain::GeoTiffReader geotiff = {});

}  // namespace brelix::profile
