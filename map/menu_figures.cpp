// The map's figures through the calculations the Menu uses: the stations go in as the Menu holds
// them (radians, north and west positive), and the arc comes back in the Menu's arithmetic.
#include "map/menu_figures.h"

#include <cmath>

#include "calc/angles.h"
#include "calc/great_circle.h"
#include "calc/locator.h"
#include "real80/real80.h"

namespace brelix::map {
namespace {

Real80 LatitudeOf(GeoPoint p) {
  return p.lat_deg * calc::DegToRad;
}
Real80 WestLongitudeOf(GeoPoint p) {
  return -p.lon_deg * calc::DegToRad;
}

std::optional<calc::GreatCircleArc> Arc(GeoPoint a, GeoPoint b) {
  return calc::ArcBetween(LatitudeOf(a), WestLongitudeOf(a), LatitudeOf(b), WestLongitudeOf(b));
}

}  // namespace

double EarthRadiusIn(DistanceUnit unit) {
  return static_cast<double>(calc::EarthRadius(unit));
}

PathFigures MenuPathFigures(GeoPoint a, GeoPoint b, DistanceUnit unit) {
  PathFigures f;
  const std::optional<calc::GreatCircleArc> there = Arc(a, b);
  const std::optional<calc::GreatCircleArc> back = Arc(b, a);
  f.has_direction = there && back;
  if (f.has_direction) {
    f.distance_rad = static_cast<double>(there->central_angle_rad);
    f.azimuth_deg = static_cast<double>(there->azimuth_deg);
    f.reverse_azimuth_deg = static_cast<double>(back->azimuth_deg);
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
  const std::array<char, 6> locator = calc::LocatorOfPosition(LatitudeOf(p), WestLongitudeOf(p));
  return std::string(locator.begin(), locator.end());
}

}  // namespace brelix::map
