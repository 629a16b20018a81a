// The map's figures through the Menu's own sequence (commands/menu_numbers): the stations are
// committed to a Menu as typed degrees, and the arc comes back as the Menu computed it.
#include "map/menu_figures.h"

#include <cmath>

#include "commands/menu_numbers.h"

namespace brelix::map {
namespace {

commands::Position PositionOf(GeoPoint p) {
  return {p.lat_deg, p.lon_deg};
}

}  // namespace

double EarthRadiusIn(DistanceUnit unit) {
  return static_cast<double>(commands::MenuEarthRadius(unit));
}

PathFigures MenuPathFigures(GeoPoint a, GeoPoint b, DistanceUnit unit) {
  PathFigures f;
  commands::PathInputs inputs;
  inputs.unit = unit;
  const commands::MenuPath path = commands::MenuPathBetween(PositionOf(a), PositionOf(b), inputs);
  f.has_direction = path.has_direction;
  if (f.has_direction) {
    f.distance_rad = static_cast<double>(path.central_angle_rad);
    f.azimuth_deg = static_cast<double>(path.azimuth_deg);
    f.reverse_azimuth_deg = static_cast<double>(path.reverse_azimuth_deg);
  } else {
    // Within metres of each other or of the antipode: the Menu gives no heading.
    f.distance_rad = PolarFrom(a, b).distance_rad;
  }
  const double radius = EarthRadiusIn(unit);
  f.distance = f.distance_rad * radius;
  f.long_path_distance = (2 * kPi - f.distance_rad) * radius;
  f.long_path_azimuth_deg = std::fmod(f.azimuth_deg + 180.0, 360.0);
  return f;
}

std::string MenuLocator(GeoPoint p) {
  return commands::MenuLocatorOf(PositionOf(p));
}

}  // namespace brelix::map
