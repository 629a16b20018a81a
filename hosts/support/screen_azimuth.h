// The azimuth the Menu shows, read from the screen as the pointer reads it: the row labelled
// "Azimuth  StnA > StnB" and the degrees after the label, d:mm:ss or decimal.
#pragma once

#include <optional>

#include "hosts/support/cell_decoder.h"

namespace brelix::platform {

// The heading in degrees, 0 up to 360; none where the screen is not the Menu or the row holds
// no azimuth (the stars of coincident stations, an empty row).
std::optional<double> MenuAzimuthShown(const DecodedScreen& screen);

}  // namespace brelix::platform
