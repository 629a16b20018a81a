// Where the Sun stands overhead at a moment, from NOAA's low-precision solar formulas (after
// Meeus, good to about 0.01 degree for the years around 2000), and how high it stands elsewhere:
// the one Sun of the map's grey line and of the sunrise and sunset the commands give.
#pragma once

#include <cstdint>

namespace brelix::sun {

// A point of the Earth's sphere: north and east positive, in degrees.
struct GroundPoint {
  double lat_deg = 0;
  double lon_deg = 0;
};

// The subsolar point at `unix_time_s` (seconds since 1970-01-01 00:00 UTC): its latitude is the
// Sun's declination, its longitude where it is noon by the apparent solar time.
GroundPoint SubsolarPoint(std::int64_t unix_time_s);

// The Sun's altitude above the horizon at `place`, in degrees, for the subsolar point
// `subsolar` (without refraction: the geometric altitude of the Sun's centre).
double SunAltitude_deg(GroundPoint subsolar, GroundPoint place);

}  // namespace brelix::sun
