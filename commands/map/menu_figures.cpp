// The map's figures through the Menu's own sequence (commands/menu_numbers): the stations are
// committed to a Menu as typed degrees, and the arcs come back as the Menu and calc/ computed
// them, in the Menu's 80-bit numbers until they are written.
#include "commands/map/menu_figures.h"

#include "commands/common/heading_number.h"
#include "commands/common/locator_text.h"
#include "commands/common/menu_numbers.h"

namespace brelix::map {

GeoPoint GeoPointOf(const Position& p) {
  return {static_cast<double>(p.latitude_deg), static_cast<double>(p.longitude_deg)};
}

double EarthRadiusIn(DistanceUnit unit) {
  return static_cast<double>(commands::MenuEarthRadius(unit));
}

PathFigures MenuPathFigures(const Position& a, const Position& b, DistanceUnit unit) {
  PathFigures f;
  commands::PathInputs inputs;
  inputs.unit = unit;
  const commands::MenuPath path = commands::MenuPathBetween(a, b, inputs);
  const Real80 radius = commands::MenuEarthRadius(unit);
  f.has_direction = path.has_direction;
  f.antipodal = path.antipodal;
  // Within metres of each other or of the antipode the Menu gives no heading, and the arc is
  // taken as 0 or pi.
  f.distance_rad = static_cast<double>(path.central_angle_rad);
  f.distance = static_cast<double>(path.central_angle_rad * radius);
  f.long_path_distance = static_cast<double>(path.long_path_central_angle_rad * radius);
  if (f.has_direction) {
    f.azimuth_deg = static_cast<double>(path.azimuth_deg);
    f.reverse_azimuth_deg = static_cast<double>(path.reverse_azimuth_deg);
    f.long_path_azimuth_deg = commands::HeadingNumber_deg(path.long_path_azimuth_deg);
  } else {
    f.long_path_azimuth_deg = 180;  // as 0 + 180: there is no heading to follow
  }
  return f;
}

std::string MenuLocator(const Position& p) {
  return commands::LocatorOfLength(p, 6);
}

}  // namespace brelix::map
