// Great-circle central angle and initial azimuth between two positions on a sphere, and the
// inverse: the position reached along an azimuth.
#include "calc/great_circle.h"

#include <cmath>

#include "calc/angles.h"

namespace brelix::calc {
namespace {

constexpr long double kHalfPi = 1.5707963267948966L;
// |cos| of the central angle from which the stations count as coincident or antipodal:
// 1 - 2^-40, within about 8.6 m of the same point or of its antipode.
constexpr double kCoincidenceLimit = 0.9999999999990905052982270717620849609375;
// Guards and folds.
constexpr float kOne = 1.0f;
constexpr float kZero = 0.0f;
constexpr float kHalfTurn_deg = 180.0f;
constexpr float kFullTurn_deg = 360.0f;
constexpr float kMinusHalfTurn_deg = -180.0f;

}  // namespace

long double ArcCos(long double x) {
  if (x >= kOne) return 0;
  if (x <= -kOne) return 2 * kHalfPi;
  const long double r = x / std::sqrt(-x * x + 1);
  return kHalfPi - std::atan(r);
}

std::optional<GreatCircleArc> ArcBetween(long double lat_a, long double lon_a, long double lat_b,
                                         long double lon_b) {
  const long double sin_lat_a = std::sin(lat_a), cos_lat_a = std::cos(lat_a);
  const long double sin_lat_b = std::sin(lat_b), cos_lat_b = std::cos(lat_b);
  const long double c = (sin_lat_a * sin_lat_b) + (cos_lat_a * cos_lat_b) * std::cos(lon_b - lon_a);
  if (std::fabs(c) >= kCoincidenceLimit) return std::nullopt;
  GreatCircleArc arc{};
  arc.central_angle_rad = ArcCos(c);

  // The cosine of the azimuth.
  const long double e = (sin_lat_b - sin_lat_a * c) / (cos_lat_a * std::sin(arc.central_angle_rad));
  if (std::fabs(e) >= kOne) {
    arc.azimuth_deg = e > kZero ? 0 : kHalfTurn_deg;
  } else {
    arc.azimuth_deg = ArcCos(e) / DegToRad;
  }
  if (std::sin(lon_a - lon_b) < kZero) arc.azimuth_deg = kFullTurn_deg - arc.azimuth_deg;  // B west
  return arc;
}

std::optional<Destination_deg> DestinationFrom(long double lat_a, long double lon_a,
                                               long double azimuth_deg, long double delta) {
  // The sine of B's latitude.
  const long double s = std::cos(azimuth_deg * DegToRad) * (std::cos(lat_a) * std::sin(delta)) +
                        std::sin(lat_a) * std::cos(delta);
  if (std::fabs(s) >= kOne) return std::nullopt;  // B would lie on a pole

  Destination_deg b{};
  const long double lat_b = std::atan(s / std::sqrt(1 - s * s));
  b.latitude_deg = lat_b / DegToRad;

  // The cosine of the longitude difference.
  const long double c =
      (std::cos(delta) - std::sin(lat_a) * s) / (std::cos(lat_a) * std::cos(lat_b));
  long double lon_b_deg;
  if (std::fabs(c) >= kOne) {
    lon_b_deg = lon_a / DegToRad;
    if (c < kZero) lon_b_deg = lon_b_deg - kHalfTurn_deg;
  } else {
    const long double t = azimuth_deg > kHalfTurn_deg ? lon_a : -lon_a;
    lon_b_deg = (ArcCos(c) + t) / DegToRad;
    if (azimuth_deg <= kHalfTurn_deg) lon_b_deg = -lon_b_deg;
  }
  // Into (-180, 180]: an exact 180 either way ends as 180, shown as 180 W.
  if (lon_b_deg >= kHalfTurn_deg) lon_b_deg = lon_b_deg - kFullTurn_deg;
  if (lon_b_deg <= kMinusHalfTurn_deg) lon_b_deg = lon_b_deg + kFullTurn_deg;
  b.longitude_deg = lon_b_deg;
  return b;
}

std::optional<long double> CentralAngleOfDistance(long double distance, DistanceUnit unit) {
  const long double delta = distance / EarthRadius(unit);
  if (delta < kSmallestCentralAngle_rad || delta > kLargestCentralAngle_rad) return std::nullopt;
  return delta;
}

long double HeldCentralAngle_rad(long double delta) {
  if (delta < kSmallestCentralAngle_rad) delta = kSmallestCentralAngle_rad;
  if (delta > kLargestCentralAngle_rad) delta = kLargestCentralAngle_rad;
  return delta;
}

bool IsTypedAzimuth(long double azimuth_deg) {
  return azimuth_deg < kFullTurn_deg;
}

}  // namespace brelix::calc
