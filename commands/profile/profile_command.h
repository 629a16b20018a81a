// `brelix profile A B`: the path over its terrain.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "commands/common/calc_io.h"
#include "commands/common/station_arguments.h"
#include "commands/profile/profile_options.h"
#include "commands/profile/profile_report.h"
#include "model/terrain/tile_set.h"

namespace brelix::profile {

// Draws the picture of -o into a file; the reason when it cannot (empty when it was written).
using PictureWriter = std::function<std::string(
    const std::string& path, const ProfileReport& report, const ProfileOptions& options)>;

// Runs `brelix profile` with the arguments after `profile`: 0 with the report on `out`, 1 when
// the path cannot be had (a tile missing or broken, a profile file wrong, a station unknown,
// ITM refusing the path), 2 for a usage error. The whole report is written at once, or nothing.
// `geotiff` reads GeoTIFF tiles (empty where GDAL's module is missing).
int RunProfile(std::span<const std::string_view> arguments, commands::TextOutput& out,
               commands::TextOutput& err, const commands::PlaceFinder& places = {},
               const std::string& data_directory = {}, terrain::GeoTiffReader geotiff = {},
               const PictureWriter& picture = {});

}  // namespace brelix::profile
