// Samples the profile along the great circle.
#include "model/terrain/path_profile.h"

#include <algorithm>
#include <cmath>

#include "model/calc/angles.h"
#include "model/calc/earth.h"
#include "model/calc/great_circle.h"

namespace brelix::terrain {

namespace {

constexpr double kMostPoints = 200000.0;

double Radius_m() {
  return static_cast<double>(calc::kEarthRadius_km) * 1000.0;
}

}  // namespace

std::optional<PathArc> ArcOf(const GeoPoint& a, const GeoPoint& b) {
  // The great circle takes west positive.
  const auto arc =
      calc::ArcBetween(Real80(a.lat_deg) * calc::DegToRad, -Real80(a.lon_deg) * calc::DegToRad,
                       Real80(b.lat_deg) * calc::DegToRad, -Real80(b.lon_deg) * calc::DegToRad);
  if (!arc) return std::nullopt;
  return PathArc{static_cast<double>(arc->central_angle_rad) * Radius_m(),
                 static_cast<double>(arc->azimuth_deg),
                 static_cast<double>(arc->reverse_azimuth_deg)};
}

GeoPoint PointAlong(const GeoPoint& a, const PathArc& arc, double fraction) {
  if (fraction <= 0.0) return a;
  const Real80 angle = Real80(arc.distance_m * fraction / Radius_m());
  const auto point =
      calc::DestinationFrom(Real80(a.lat_deg) * calc::DegToRad, -Real80(a.lon_deg) * calc::DegToRad,
                            Real80(arc.azimuth_deg), angle);
  if (!point) return a;  // on a pole: never for a path that ends off them
  return {static_cast<double>(point->latitude_deg), static_cast<double>(point->longitude_deg)};
}

std::variant<SampledProfile, std::string> SampleProfile(TileSet& tiles, const GeoPoint& a,
                                                        const GeoPoint& b, double step_m) {
  const std::optional<PathArc> arc = ArcOf(a, b);
  if (!arc) return std::string("the two stations coincide or are antipodal: no path");
  if (step_m <= 0.0) {
    std::string error;
    double finest_deg = 0.0;
    for (const GeoPoint& end : {a, b}) {
      const HeightGrid* tile = tiles.TileAt(end.lat_deg, end.lon_deg, error);
      if (tile != nullptr) {
        const double step = tile->Where().step_lat_deg;
        finest_deg = finest_deg == 0.0 ? step : std::min(finest_deg, step);
      }
    }
    // 3" where no tile says (the ends at sea, taken as sea level).
    if (finest_deg == 0.0) finest_deg = 1.0 / 1200.0;
    step_m = finest_deg * M_PI / 180.0 * Radius_m();
  }
  const double wanted = std::ceil(arc->distance_m / step_m - 1e-9);
  if (wanted > kMostPoints) {
    return "a profile of more than " + std::to_string(static_cast<long>(kMostPoints)) +
           " points: give a larger --step";
  }
  const auto intervals = static_cast<std::size_t>(std::max(1.0, wanted));
  SampledProfile profile;
  profile.arc = *arc;
  profile.spacing_m = arc->distance_m / static_cast<double>(intervals);
  profile.points.reserve(intervals + 1);
  profile.heights_m.reserve(intervals + 1);
  for (std::size_t i = 0; i <= intervals; ++i) {
    const GeoPoint point =
        i == intervals
            ? b
            : PointAlong(a, *arc, static_cast<double>(i) / static_cast<double>(intervals));
    std::string error;
    const std::optional<double> height = tiles.HeightAt(point.lat_deg, point.lon_deg, error);
    if (!height) return error;
    profile.points.push_back(point);
    profile.heights_m.push_back(*height);
  }
  return profile;
}

}  // namespace brelix::terrain
