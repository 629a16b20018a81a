// The azimuthal-equidistant projection: the whole sphere on a disc centred on one station, every
// straight line from the centre a great circle, its angle the heading and its length the distance.
#pragma once

namespace brelix::map {

inline constexpr double kPi = 3.14159265358979323846;

// A position on the sphere in degrees, north and east positive (as outside the Menu), latitude
// in [-90, 90], longitude in [-180, 180].
struct GeoPoint {
  double lat_deg = 0;
  double lon_deg = 0;
};

// A point of the disc in units of its radius: x to the east (right), y to the north (up); the
// centre is (0, 0), the rim the unit circle.
struct DiscPoint {
  double x = 0;
  double y = 0;
};

// The point of the disc at central angle `distance_rad` in [0, pi] from the centre along the
// heading `azimuth_deg` (clockwise from north): radius distance / pi, angle azimuth.
DiscPoint PolarToDisc(double distance_rad, double azimuth_deg);

// The central angle (radians, [0, pi]) and the initial heading (degrees, [0, 360)) from `from`
// to `to` on the sphere. Coincident points have heading 0; the antipode has heading 0 too, as
// every heading leads there.
struct PolarPoint {
  double distance_rad = 0;
  double azimuth_deg = 0;
};
PolarPoint PolarFrom(GeoPoint from, GeoPoint to);

// The point at central angle `distance_rad` along the heading `azimuth_deg` from `from`.
GeoPoint PointAlong(GeoPoint from, double azimuth_deg, double distance_rad);

// The midpoint of the shorter great-circle arc between two points that are not antipodal.
GeoPoint GreatCircleMidpoint(GeoPoint a, GeoPoint b);

// A point of the sphere as a unit vector in the centre's own frame: `up` toward the centre (the
// antipode is up = -1), `east` and `north` along the centre's east and north. The three make a
// right-handed frame, so a turn from east to north is counter-clockwise on the disc too.
struct CentredVector {
  double up = 0;
  double east = 0;
  double north = 0;
};

class AzimuthalProjection {
 public:
  explicit AzimuthalProjection(GeoPoint centre);
  GeoPoint Centre() const { return centre_; }
  CentredVector Vector(GeoPoint p) const;
  // Where `p` lies on the disc; the antipode of the centre lies on the rim.
  DiscPoint Project(const CentredVector& v) const;
  DiscPoint Project(GeoPoint p) const { return Project(Vector(p)); }

 private:
  GeoPoint centre_;
  double sin_lat_ = 0, cos_lat_ = 0;
};

}  // namespace brelix::map
