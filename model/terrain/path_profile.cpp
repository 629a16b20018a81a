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

namespace {

// Points on the arc from A to B: A's unit vector turned towards B's in their plane, exactly
// at every kExactEvery-th point and linearly in latitude and longitude between (a great circle
// bends from such a line by under a decimetre over those 16 steps of a tile's spacing).
constexpr std::size_t kExactEvery = 16;

class QuickArc {
 public:
  QuickArc(const GeoPoint& a, const GeoPoint& b) {
    Unit(a, a_);
    double ub[3];
    Unit(b, ub);
    const double c = a_[0] * ub[0] + a_[1] * ub[1] + a_[2] * ub[2];
    // B's part square to A: the second axis of the plane.
    double n = 0.0;
    for (int i = 0; i < 3; ++i) {
      t_[i] = ub[i] - c * a_[i];
      n += t_[i] * t_[i];
    }
    n = std::sqrt(n);
    for (double& x : t_) x = n > 0.0 ? x / n : 0.0;
    angle_ = std::atan2(n, c);
  }
  GeoPoint At(double fraction) const {
    const double s = std::sin(angle_ * fraction), c = std::cos(angle_ * fraction);
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = c * a_[i] + s * t_[i];
    return {std::atan2(p[2], std::hypot(p[0], p[1])) * 180.0 / M_PI,
            std::atan2(p[1], p[0]) * 180.0 / M_PI};
  }

 private:
  static void Unit(const GeoPoint& g, double (&u)[3]) {
    const double lat = g.lat_deg * M_PI / 180.0, lon = g.lon_deg * M_PI / 180.0;
    u[0] = std::cos(lat) * std::cos(lon);
    u[1] = std::cos(lat) * std::sin(lon);
    u[2] = std::sin(lat);
  }
  double a_[3] = {}, t_[3] = {};
  double angle_ = 0.0;
};

// The point `k` of `stride` steps from `from` to `to`, which are at most a few km apart.
GeoPoint Between(const GeoPoint& from, const GeoPoint& to, std::size_t k, std::size_t stride) {
  const double f = static_cast<double>(k) / static_cast<double>(stride);
  double dlon = to.lon_deg - from.lon_deg;
  if (dlon > 180.0) dlon -= 360.0;  // across the antimeridian
  if (dlon < -180.0) dlon += 360.0;
  double lon = from.lon_deg + f * dlon;
  if (lon > 180.0) lon -= 360.0;
  if (lon < -180.0) lon += 360.0;
  return {from.lat_deg + f * (to.lat_deg - from.lat_deg), lon};
}

}  // namespace

std::variant<SampledProfile, std::string> SampleProfile(TileSet& tiles, const GeoPoint& a,
                                                        const GeoPoint& b, double step_m,
                                                        Placing placing) {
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
  const double intervals_d = static_cast<double>(intervals);
  const QuickArc quick(a, b);
  auto exact = [&](std::size_t j) {
    return j == 0 ? a : j == intervals ? b : quick.At(static_cast<double>(j) / intervals_d);
  };
  std::size_t segment = 0;  // the exact points about the point: at segment and segment_end
  std::size_t segment_end = std::min(kExactEvery, intervals);
  GeoPoint at_start = a, at_end = exact(segment_end);
  for (std::size_t i = 0; i <= intervals; ++i) {
    GeoPoint point = a;
    if (i == intervals) {
      point = b;
    } else if (i > 0 && placing == Placing::kDestinationPoints) {
      point = PointAlong(a, *arc, static_cast<double>(i) / intervals_d);
    } else if (i > 0) {
      if (i >= segment_end) {
        segment = segment_end;
        segment_end = std::min(segment + kExactEvery, intervals);
        at_start = at_end;
        at_end = exact(segment_end);
      }
      point =
          i == segment ? at_start : Between(at_start, at_end, i - segment, segment_end - segment);
    }
    std::string error;
    const std::optional<double> height = tiles.HeightAt(point.lat_deg, point.lon_deg, error);
    if (!height) return error;
    profile.points.push_back(point);
    profile.heights_m.push_back(*height);
  }
  return profile;
}

}  // namespace brelix::terrain
