// The terrain profile along the great circle from A to B on the calculations' sphere: points
// at equal steps (the tiles' own spacing, or the one asked for), each on the arc the Menu's
// great circle gives (its destination points), each height read bilinearly from the tiles.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "model/terrain/tile_set.h"

namespace brelix::terrain {

// A position in degrees, north and east positive.
struct GeoPoint {
  double lat_deg = 0.0;
  double lon_deg = 0.0;
};

// The arc from A to B on the sphere of radius kEarthRadius_km: its length and headings; empty
// for stations that coincide or are antipodal.
struct PathArc {
  double distance_m = 0.0;
  double azimuth_deg = 0.0;
  double reverse_azimuth_deg = 0.0;
};
std::optional<PathArc> ArcOf(const GeoPoint& a, const GeoPoint& b);

// The point at `fraction` (0 to 1) of the way from A to B.
GeoPoint PointAlong(const GeoPoint& a, const PathArc& arc, double fraction);

struct SampledProfile {
  PathArc arc;
  double spacing_m = 0.0;
  std::vector<GeoPoint> points;
  std::vector<double> heights_m;
};

// How the points along are found: each the great circle's destination point (as calc's, in
// 80-bit arithmetic), or, for many paths at once (calc --dem), every 16th point by the ends'
// unit vectors turned in double and those between along a straight line of latitude and
// longitude: within a decimetre of the arc, and many times quicker.
enum class Placing { kDestinationPoints, kQuick };

// The profile, or why it cannot be had (a tile missing or broken, the stations together).
// `step_m` 0 takes the finest latitude spacing of the tiles at A and B.
std::variant<SampledProfile, std::string> SampleProfile(
    TileSet& tiles, const GeoPoint& a, const GeoPoint& b, double step_m,
    Placing placing = Placing::kDestinationPoints);

}  // namespace brelix::terrain
