// The map's Sun is the commands' Sun (sun/), in the map's own points.
#include "commands/map/sun_position.h"

#include "model/sun/solar_position.h"

namespace brelix::map {

GeoPoint SubsolarPoint(std::int64_t unix_time_s) {
  const sun::GroundPoint p = sun::SubsolarPoint(unix_time_s);
  return {p.lat_deg, p.lon_deg};
}

double SunAltitude_deg(GeoPoint subsolar, GeoPoint place) {
  return sun::SunAltitude_deg({subsolar.lat_deg, subsolar.lon_deg}, {place.lat_deg, place.lon_deg});
}

}  // namespace brelix::map
