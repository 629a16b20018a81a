// The map's figures through the Menu's own calculations: the stations go into a fresh Menu's
// station rows (radians, north and west positive) and the results come back out of it.
#include "map/menu_figures.h"

#include <cmath>
#include <string_view>

#include "calc/angle_format.h"
#include "calc/great_circle.h"
#include "entry/menu_rows.h"

namespace brelix::map {
namespace {

constexpr int kLatitudeA = 9, kLongitudeA = 10, kLocatorA = 11, kLatitudeB = 12, kLongitudeB = 13;
constexpr int kDistanceRow = 15;
constexpr std::string_view kNoResult = " *******  ";

void PutStation(entry::Menu& menu, int lat_row, GeoPoint p) {
  menu.StationCoord[static_cast<std::size_t>(lat_row)] = p.lat_deg * entry::DegToRad;
  menu.StationCoord[static_cast<std::size_t>(lat_row + 1)] = -p.lon_deg * entry::DegToRad;
}

// Central angle and heading from A to B; false for coincident or antipodal stations.
bool MenuDirection(GeoPoint a, GeoPoint b, double& distance_rad, double& azimuth_deg) {
  entry::Menu menu;
  menu.MenuRow = kLatitudeA;
  PutStation(menu, kLatitudeA, a);
  PutStation(menu, kLatitudeB, b);
  calc::Recalculate(menu);
  if (menu.RowText[kDistanceRow].view() == kNoResult) return false;
  distance_rad = static_cast<double>(menu.CentralAngle);
  azimuth_deg = static_cast<double>(menu.WorkValue);
  return true;
}

}  // namespace

double EarthRadiusIn(DistanceUnit unit) {
  return static_cast<double>(entry::EarthRadius[static_cast<std::size_t>(unit)]);
}

PathFigures MenuPathFigures(GeoPoint a, GeoPoint b, DistanceUnit unit) {
  PathFigures f;
  double back_rad = 0;
  f.has_direction = MenuDirection(a, b, f.distance_rad, f.azimuth_deg) &&
                    MenuDirection(b, a, back_rad, f.reverse_azimuth_deg);
  if (!f.has_direction) {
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
  entry::Menu menu;
  menu.MenuRow = kLatitudeA;
  PutStation(menu, kLatitudeA, p);
  menu.RowText[kLocatorA].SetLength(12);
  calc::EncodeLocator(menu, kLocatorA);
  // The row shows the six characters from its fourth cell.
  return std::string(menu.RowText[kLocatorA].view().substr(3, 6));
}

}  // namespace brelix::map
