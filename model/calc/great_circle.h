// The great circle on a spherical Earth both ways: the central angle and initial azimuth from
// one position to another, and the position reached from one along an azimuth. The stations go
// in as the Menu holds them, in radians with north and west positive; the positions that come
// out are calc::Position's. All values are 80-bit.
#pragma once

#include <optional>

#include "base/real80/real80.h"
#include "model/calc/earth.h"
#include "model/calc/position.h"

namespace brelix::calc {

// Arc cosine from the arc tangent and the square root, in radians in [0, pi]. Meant for
// |x| < 1; x >= 1 gives 0 and x <= -1 gives pi, so no caller divides by zero.
Real80 ArcCos(Real80 x);

// The arc from A to B: its central angle in radians (0, pi) and the initial azimuth at A in
// degrees [0, 360), clockwise from north; and the azimuth at B back to A, which the arc from B
// to A would give to the bit.
struct GreatCircleArc {
  Real80 central_angle_rad;
  Real80 azimuth_deg;
  Real80 reverse_azimuth_deg;
};

// The arc from A to B. Empty when the stations coincide or are antipodal: when |cos| of the
// central angle is 1 - 2^-40 or more, within about 8.6 m of the same point or of its antipode,
// no direction exists. Latitudes are meant to lie inside (-90, 90) degrees.
std::optional<GreatCircleArc> ArcBetween(const Real80& latitude_a_rad,
                                         const Real80& longitude_a_rad,
                                         const Real80& latitude_b_rad,
                                         const Real80& longitude_b_rad);

// The long path: the rest of the same great circle, leaving the other way. Its central angle,
// 2 pi less the short path's, in radians (pi, 2 pi]; its azimuth, the short path's plus 180, in
// degrees [180, 540], folded into [0, 360) where it is written.
Real80 LongPathCentralAngle_rad(Real80 central_angle_rad);
Real80 LongPathAzimuth_deg(Real80 azimuth_deg);

// Stations for which ArcBetween gives no direction, within metres of each other or of each
// other's antipode: which of the two, and the central angle taken for them, 0 or pi radians.
struct UndirectedArc {
  bool antipodal = false;
  Real80 central_angle_rad = 0;
};
UndirectedArc UndirectedArcBetween(const Position& a, const Position& b);

// The position reached from A along azimuth_deg (degrees clockwise from north) after
// central_angle_rad, A in the Menu's radians as above. Its longitude lies in [-180, 180), an
// exact 180 given as 180 W, as the Menu shows it. Empty when it would lie on a pole (|sin| of
// its latitude is 1).
std::optional<Position> DestinationFrom(const Real80& latitude_a_rad, const Real80& longitude_a_rad,
                                        const Real80& azimuth_deg, const Real80& central_angle_rad);

// The central angles a typed distance may have, and to which a kept one is held: 0.001 km and
// 20020 km (about 31 m short of the antipode), in radians.
inline constexpr double kSmallestCentralAngle_rad = 1.5692245e-07;
inline constexpr double kLargestCentralAngle_rad = 3.141587813;

// The central angle of a distance in `unit`, when it lies within the two above; else empty.
std::optional<Real80> CentralAngleOfDistance(Real80 distance, DistanceUnit unit);

// A central angle held within the two above.
Real80 HeldCentralAngle_rad(Real80 central_angle_rad);

// True for an azimuth below 360 degrees, as a typed one must be (a negative one is never typed).
bool IsTypedAzimuth(Real80 azimuth_deg);

}  // namespace brelix::calc
