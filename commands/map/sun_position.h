// Where the Sun stands overhead at a moment, from NOAA's low-precision solar formulas (after
// Meeus, good to about 0.01 degree for the years around 2000), and how high it stands elsewhere.
#pragma once

#include <cstdint>

#include "commands/map/azimuthal_projection.h"

namespace brelix::map {

// The subsolar point at `unix_time_s` (seconds since 1970-01-01 00:00 UTC): its latitude is the
// Sun's declination, its longitude where it is noon by the apparent solar time.
GeoPoint SubsolarPoint(std::int64_t unix_time_s);

// The Sun's altitude above the horizon at `place`, in degrees, for the subsolar point
// `subsolar` (without refraction: the geometric altitude).
double SunAltitude_deg(GeoPoint subsolar, GeoPoint place);

}  // namespace brelix::map
