// The figures of one path as the Menu computes them (its sphere, its arithmetic): distance and
// beam heading both ways, the long path, and a station's locator. The one place where the map
// takes its numbers from the Menu's arithmetic.
#pragma once

#include <string>

#include "commands/common/menu_numbers.h"
#include "commands/map/azimuthal_projection.h"

namespace brelix::map {

using commands::DistanceUnit;
using commands::Position;

// A position in double, as the drawing takes it: the one conversion, made where the drawing
// begins.
GeoPoint GeoPointOf(const Position& p);

// The Menu's Earth radius in `unit` (6372.5737412 km).
double EarthRadiusIn(DistanceUnit unit);

struct PathFigures {
  bool has_direction = false;      // false for coincident or antipodal stations, as on the Menu
  bool antipodal = false;          // without a direction: antipodal, not coincident
  double distance_rad = 0;         // central angle, [0, pi]
  double azimuth_deg = 0;          // beam heading at A towards B, [0, 360)
  double reverse_azimuth_deg = 0;  // beam heading at B towards A
  double distance = 0;             // in the unit asked for
  double long_path_distance = 0;
  double long_path_azimuth_deg = 0;
};

// From A to B.
PathFigures MenuPathFigures(const Position& a, const Position& b, DistanceUnit unit);

// The six-character locator the Menu shows for `p`.
std::string MenuLocator(const Position& p);

}  // namespace brelix::map
