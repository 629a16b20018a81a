// Great-circle central angle and initial azimuth between two positions on a sphere, and the
// inverse: the position reached along an azimuth.
#include "model/calc/great_circle.h"

#include <cmath>

#include "base/real80/real80.h"
#include "model/calc/angles.h"

namespace brelix::calc {
namespace {

constexpr Real80 kHalfPi = 1.5707963267948966_r80;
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

Real80 ArcCos(Real80 x) {
  if (x >= kOne) return 0;
  if (x <= -kOne) return 2 * kHalfPi;
  const Real80 r = x / real80::Sqrt(-x * x + 1);
  return kHalfPi - real80::ArcTan(r);
}

namespace {

// The initial azimuth at P towards Q in degrees, from the sines and cosines of their latitudes,
// the cosine c of the arc's central angle and its sine, and the sine of P's longitude less Q's.
Real80 InitialAzimuth_deg(Real80 sin_lat_p, Real80 cos_lat_p, Real80 sin_lat_q, Real80 c,
                          Real80 sin_central, Real80 sin_lon_p_less_q) {
  // The cosine of the azimuth.
  const Real80 e = (sin_lat_q - sin_lat_p * c) / (cos_lat_p * sin_central);
  Real80 azimuth_deg;
  if (real80::Fabs(e) >= kOne) {
    azimuth_deg = e > kZero ? 0 : kHalfTurn_deg;
  } else {
    azimuth_deg = ArcCos(e) / DegToRad;
  }
  if (sin_lon_p_less_q < kZero) azimuth_deg = kFullTurn_deg - azimuth_deg;  // Q west
  return azimuth_deg;
}

}  // namespace

std::optional<GreatCircleArc> ArcBetween(const Real80& lat_a, const Real80& lon_a,
                                         const Real80& lat_b, const Real80& lon_b) {
  // Each latitude's sine and cosine from one call: the values Sin and Cos give, found once.
  const auto [sin_lat_a, cos_lat_a] = real80::SinCos(lat_a);
  const auto [sin_lat_b, cos_lat_b] = real80::SinCos(lat_b);
  const Real80 c = (sin_lat_a * sin_lat_b) + (cos_lat_a * cos_lat_b) * real80::Cos(lon_b - lon_a);
  if (real80::Fabs(c) >= kCoincidenceLimit) return std::nullopt;
  GreatCircleArc arc{};
  arc.central_angle_rad = ArcCos(c);
  const Real80 sin_central = real80::Sin(arc.central_angle_rad);
  arc.azimuth_deg = InitialAzimuth_deg(sin_lat_a, cos_lat_a, sin_lat_b, c, sin_central,
                                       real80::Sin(lon_a - lon_b));
  // B to A has the same cosine to the bit: only its products change order, and the cosine of
  // the longitude difference is even. So only the azimuth's own terms are worked out again.
  arc.reverse_azimuth_deg = InitialAzimuth_deg(sin_lat_b, cos_lat_b, sin_lat_a, c, sin_central,
                                               real80::Sin(lon_b - lon_a));
  return arc;
}

Real80 LongPathCentralAngle_rad(Real80 central_angle_rad) {
  return 2 * kPi_rad - central_angle_rad;
}

Real80 LongPathAzimuth_deg(Real80 azimuth_deg) {
  return azimuth_deg + kHalfTurn_deg;
}

UndirectedArc UndirectedArcBetween(const Position& a, const Position& b) {
  const Real80 k = kPi_rad / 180;
  const Real80 lat_a = a.latitude_deg * k, lat_b = b.latitude_deg * k;
  const Real80 cosine = real80::Sin(lat_a) * real80::Sin(lat_b) +
                        real80::Cos(lat_a) * real80::Cos(lat_b) *
                            real80::Cos((b.longitude_deg - a.longitude_deg) * k);
  UndirectedArc arc;
  arc.antipodal = cosine < 0;  // within metres of -1 or of 1: the sign is never in doubt
  arc.central_angle_rad = arc.antipodal ? kPi_rad : 0;
  return arc;
}

std::optional<Position> DestinationFrom(const Real80& lat_a, const Real80& lon_a,
                                        const Real80& azimuth_deg, const Real80& delta) {
  // The sine of B's latitude.
  const Real80 s = real80::Cos(azimuth_deg * DegToRad) * (real80::Cos(lat_a) * real80::Sin(delta)) +
                   real80::Sin(lat_a) * real80::Cos(delta);
  if (real80::Fabs(s) >= kOne) return std::nullopt;  // B would lie on a pole

  MenuSensePosition b{};
  const Real80 lat_b = real80::ArcTan(s / real80::Sqrt(1 - s * s));
  b.latitude_deg = lat_b / DegToRad;

  // The cosine of the longitude difference.
  const Real80 c =
      (real80::Cos(delta) - real80::Sin(lat_a) * s) / (real80::Cos(lat_a) * real80::Cos(lat_b));
  Real80 lon_b_deg;
  if (real80::Fabs(c) >= kOne) {
    lon_b_deg = lon_a / DegToRad;
    if (c < kZero) lon_b_deg = lon_b_deg - kHalfTurn_deg;
  } else {
    const Real80 t = azimuth_deg > kHalfTurn_deg ? lon_a : -lon_a;
    lon_b_deg = (ArcCos(c) + t) / DegToRad;
    if (azimuth_deg <= kHalfTurn_deg) lon_b_deg = -lon_b_deg;
  }
  // Into (-180, 180]: an exact 180 either way ends as 180, shown as 180 W.
  if (lon_b_deg >= kHalfTurn_deg) lon_b_deg = lon_b_deg - kFullTurn_deg;
  if (lon_b_deg <= kMinusHalfTurn_deg) lon_b_deg = lon_b_deg + kFullTurn_deg;
  b.west_longitude_deg = lon_b_deg;
  return OfMenuSense(b);
}

std::optional<Real80> CentralAngleOfDistance(Real80 distance, DistanceUnit unit) {
  const Real80 delta = distance / EarthRadius(unit);
  if (delta < kSmallestCentralAngle_rad || delta > kLargestCentralAngle_rad) return std::nullopt;
  return delta;
}

Real80 HeldCentralAngle_rad(Real80 delta) {
  if (delta < kSmallestCentralAngle_rad) delta = kSmallestCentralAngle_rad;
  if (delta > kLargestCentralAngle_rad) delta = kLargestCentralAngle_rad;
  return delta;
}

bool IsTypedAzimuth(Real80 azimuth_deg) {
  return azimuth_deg < kFullTurn_deg;
}

}  // namespace brelix::calc
