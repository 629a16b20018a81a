// Geodesics on the WGS84 ellipsoid, computed by GeographicLib, for the paths where the sphere's
// error (up to about 0.5%) matters. Degrees north and east positive, azimuths clockwise from
// north in [0, 360), distances in km.
#pragma once

#include <optional>

#include "commands/common/menu_numbers.h"

namespace brelix::commands {

// False when this build has no GeographicLib; then every function below gives nothing.
bool Wgs84Available();

struct Geodesic_km {
  double distance_km = 0;
  double azimuth_deg = 0;          // at A, towards B
  double reverse_azimuth_deg = 0;  // at B, towards A
  // The other way round: from A at azimuth + 180 degrees, the rest of one full turn of the
  // geodesic through A and B (a geodesic on the ellipsoid does not close, so the turn is taken
  // as 360 degrees of arc on GeographicLib's auxiliary sphere).
  double long_path_km = 0;
  double long_path_azimuth_deg = 0;
};

// The shortest geodesic from a to b.
std::optional<Geodesic_km> Wgs84Inverse(const Position& a, const Position& b);

// The point reached from a along azimuth_deg after distance_km.
std::optional<Position> Wgs84Direct(const Position& a, double azimuth_deg, double distance_km);

}  // namespace brelix::commands
