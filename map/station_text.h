// A station's position as typed on the command line, read as `brelix calc` reads it.
#pragma once

#include <string>
#include <string_view>

#include "map/azimuthal_projection.h"

namespace brelix::map {

struct StationText {
  bool ok = false;
  GeoPoint where;
  std::string locator;  // the locator as typed, upper-cased; empty for a position in numbers
  std::string error;    // why the text is no position, when it is not
};

StationText ReadStationText(std::string_view text);

}  // namespace brelix::map
