// Reading a station's position from text: a Maidenhead locator, or a latitude and a longitude
// in decimal degrees or in degrees, minutes and seconds with a hemisphere letter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/menu_numbers.h"

namespace brelix::commands {

// A position read, or why the text is not one.
struct PositionReading {
  std::optional<Position> position;
  std::string error;  // empty when a position was read
};

// Reads one of:
// - a locator of 2, 4, 6, 8 or 10 characters, either case: field A-R, square 0-9, subsquare
//   A-X, extended square 0-9 (30" of longitude by 15" of latitude), extended subsquare A-X
//   (1.25" by 0.625"), to the centre of the cell it names. 2, 4 and 6 characters decode as the
//   Menu decodes a typed locator ("QF" is the centre of QF55AA, "QF56" of QF56MM);
// - "LAT,LON" in decimal degrees, north and east positive: "-33.8722,151.2083";
// - "LAT,LON" in degrees[:minutes[:seconds]] with a hemisphere letter, read with the Menu's
//   arithmetic: "33:52:20S,151:12:30E" (minutes and seconds 0 to 59).
// Each half of a "LAT,LON" may take either form. Latitudes lie in [-90, 90], longitudes in
// [-180, 180]. Anything else gives the reason in `error`; no text makes it fail otherwise.
PositionReading ReadPosition(std::string_view text);

// An angle in decimal degrees ("90", "285.5") or in degrees[:minutes[:seconds]] without a
// letter ("285:50:05"), read as the Menu reads a typed azimuth; empty when it is neither.
std::optional<long double> ReadDegrees(std::string_view text);

}  // namespace brelix::commands
