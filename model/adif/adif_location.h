// ADIF's Location form, "XDDD MM.MMM" (N051 30.456, W000 07.638), to decimal degrees and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelix::adif {

// Decimal degrees, north and east positive, of a Location: the letter N, S, E or W (either
// case), three digits of degrees, a blank, two digits of minutes, a point and three digits.
// Empty for another text, minutes of 60 or more, or degrees beyond 90 (latitude, N and S) or 180.
std::optional<double> ReadLocation(std::string_view text);

// A latitude (or with `longitude`, a longitude) in that form.
std::string LocationText(double degrees, bool longitude);

}  // namespace brelix::adif
