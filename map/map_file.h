// Writes the map to a PNG or SVG file, chosen by the file's extension. The picture goes into a
// temporary file beside the target (the file a symbolic link names, for a link), which is renamed
// over it only once it is whole; a device or a FIFO (or a link to one) is written in place.
#pragma once

#include <optional>
#include <string>

#include "map/map_picture.h"

namespace brelix::map {

enum class PictureFormat { Png, Svg };

// The format of `path` by its extension (.png or .svg, either case); nothing for another.
std::optional<PictureFormat> FormatOfPath(const std::string& path);

// False, with `error` saying why, when the file cannot be written; the target is then as it was
// and no temporary file is left.
bool WriteMapFile(const std::string& path, const MapRequest& request, const Coastlines& coastlines,
                  std::string& error);

}  // namespace brelix::map
