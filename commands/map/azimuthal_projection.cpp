// Spherical trigonometry for the map: the projection of a position onto the disc, and points
// along great circles for the lines that the map draws.
#include "commands/map/azimuthal_projection.h"

#include <cmath>

namespace brelix::map {
namespace {

constexpr double kRadPerDeg = kPi / 180.0;

double NormalisedHeading(double azimuth_deg) {
  double a = std::fmod(azimuth_deg, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

}  // namespace

DiscPoint PolarToDisc(double distance_rad, double azimuth_deg) {
  const double r = distance_rad / kPi;
  const double a = azimuth_deg * kRadPerDeg;
  return {r * std::sin(a), r * std::cos(a)};
}

PolarPoint PolarFrom(GeoPoint from, GeoPoint to) {
  const double lat1 = from.lat_deg * kRadPerDeg, lat2 = to.lat_deg * kRadPerDeg;
  const double dlon = (to.lon_deg - from.lon_deg) * kRadPerDeg;
  const double sin_lat1 = std::sin(lat1), cos_lat1 = std::cos(lat1);
  const double sin_lat2 = std::sin(lat2), cos_lat2 = std::cos(lat2);
  const double sin_dlon = std::sin(dlon), cos_dlon = std::cos(dlon);
  // The heading's east and north parts; their length is the sine of the central angle, so the
  // angle comes from atan2 and stays exact near 0 and near pi, where the arc cosine does not.
  const double east = cos_lat2 * sin_dlon;
  const double north = cos_lat1 * sin_lat2 - sin_lat1 * cos_lat2 * cos_dlon;
  const double cos_c = sin_lat1 * sin_lat2 + cos_lat1 * cos_lat2 * cos_dlon;
  const double sin_c = std::hypot(east, north);
  PolarPoint p;
  p.distance_rad = std::atan2(sin_c, cos_c);
  p.azimuth_deg = sin_c == 0 ? 0.0 : NormalisedHeading(std::atan2(east, north) / kRadPerDeg);
  return p;
}

GeoPoint PointAlong(GeoPoint from, double azimuth_deg, double distance_rad) {
  const double lat1 = from.lat_deg * kRadPerDeg;
  const double a = azimuth_deg * kRadPerDeg;
  const double sin_lat2 = std::sin(lat1) * std::cos(distance_rad) +
                          std::cos(lat1) * std::sin(distance_rad) * std::cos(a);
  const double lat2 = std::asin(std::fmax(-1.0, std::fmin(1.0, sin_lat2)));
  const double dlon = std::atan2(std::sin(a) * std::sin(distance_rad) * std::cos(lat1),
                                 std::cos(distance_rad) - std::sin(lat1) * sin_lat2);
  double lon = from.lon_deg + dlon / kRadPerDeg;
  lon = std::remainder(lon, 360.0);  // into [-180, 180]
  return {lat2 / kRadPerDeg, lon};
}

GeoPoint GreatCircleMidpoint(GeoPoint a, GeoPoint b) {
  const double lat1 = a.lat_deg * kRadPerDeg, lon1 = a.lon_deg * kRadPerDeg;
  const double lat2 = b.lat_deg * kRadPerDeg, lon2 = b.lon_deg * kRadPerDeg;
  // The sum of the two unit vectors points at the midpoint.
  const double x = std::cos(lat1) * std::cos(lon1) + std::cos(lat2) * std::cos(lon2);
  const double y = std::cos(lat1) * std::sin(lon1) + std::cos(lat2) * std::sin(lon2);
  const double z = std::sin(lat1) + std::sin(lat2);
  return {std::atan2(z, std::hypot(x, y)) / kRadPerDeg, std::atan2(y, x) / kRadPerDeg};
}

AzimuthalProjection::AzimuthalProjection(GeoPoint centre)
    : centre_(centre),
      sin_lat_(std::sin(centre.lat_deg * kRadPerDeg)),
      cos_lat_(std::cos(centre.lat_deg * kRadPerDeg)) {}

CentredVector AzimuthalProjection::Vector(GeoPoint p) const {
  // PolarFrom's parts with the centre's sines kept: this runs for every point of every coastline.
  const double lat2 = p.lat_deg * kRadPerDeg;
  const double dlon = (p.lon_deg - centre_.lon_deg) * kRadPerDeg;
  const double sin_lat2 = std::sin(lat2), cos_lat2 = std::cos(lat2);
  const double cos_dlon = std::cos(dlon);
  return {sin_lat_ * sin_lat2 + cos_lat_ * cos_lat2 * cos_dlon, cos_lat2 * std::sin(dlon),
          cos_lat_ * sin_lat2 - sin_lat_ * cos_lat2 * cos_dlon};
}

DiscPoint AzimuthalProjection::Project(const CentredVector& v) const {
  // Both parts are at most 1, so the plain square root neither overflows nor loses what matters,
  // and it is several times faster than hypot.
  const double sin_c = std::sqrt(v.east * v.east + v.north * v.north);
  if (sin_c == 0) return v.up >= 0 ? DiscPoint{0, 0} : DiscPoint{0, 1};
  const double r = std::atan2(sin_c, v.up) / kPi;
  return {r * v.east / sin_c, r * v.north / sin_c};
}

}  // namespace brelix::map
