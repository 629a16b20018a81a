// A station's position as typed on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "map/azimuthal_projection.h"

namespace brelix::map {

struct StationText {
  GeoPoint where;
  std::string locator;  // the locator as typed, upper-cased; empty for a position in numbers
};

// Nothing when `text` is not a position.
std::optional<StationText> ReadStationText(std::string_view text);

}  // namespace brelix::map
