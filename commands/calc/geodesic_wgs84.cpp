// Geodesics on WGS84 through GeographicLib, where the build has it.
#include "commands/calc/geodesic_wgs84.h"

#include <cmath>

#ifdef BRELIX_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#endif

namespace brelix::commands {

#ifdef BRELIX_HAVE_GEOGRAPHICLIB
namespace {

// An azimuth in [0, 360).
double FullCircle_deg(double azimuth_deg) {
  double folded = std::fmod(azimuth_deg, 360.0);
  // fmod keeps the sign of its argument, so -90 stays -90 and becomes 270 here.
  if (folded < 0) folded += 360.0;
  // A tiny negative such as -1e-20 plus 360 rounds to exactly 360.0; this brings it to 0 and keeps
  // 360 out of the range.
  if (folded >= 360.0) folded -= 360.0;
  return folded;
}

}  // namespace

bool Wgs84Available() {
  return true;
}

std::optional<Geodesic_km> Wgs84Inverse(const Position& a, const Position& b) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  const GeographicLib::GeodesicLine line =
      wgs84.InverseLine(static_cast<double>(a.latitude_deg), static_cast<double>(a.longitude_deg),
                        static_cast<double>(b.latitude_deg), static_cast<double>(b.longitude_deg));
  double lat = 0, lon = 0, azimuth_at_b = 0, azimuth_after_turn = 0, turn_m = 0;
  line.ArcPosition(line.Arc(), lat, lon, azimuth_at_b);
  // 360 degrees of arc is one full turn along the geodesic; turn_m receives its length in metres,
  // from which the long path is derived.
  line.ArcPosition(360.0, lat, lon, azimuth_after_turn, turn_m);
  Geodesic_km g;
  g.distance_km = line.Distance() / 1000.0;
  g.azimuth_deg = FullCircle_deg(line.Azimuth());
  // The azimuth at B points onward, away from A, so half a turn looks back: 90 gives 270.
  g.reverse_azimuth_deg = FullCircle_deg(azimuth_at_b + 180.0);
  // The long path is what remains of the full turn once the short path is taken off.
  g.long_path_km = (turn_m - line.Distance()) / 1000.0;
  g.long_path_azimuth_deg = FullCircle_deg(line.Azimuth() + 180.0);
  return g;
}

std::optional<Position> Wgs84Direct(const Position& a, double azimuth_deg, double distance_km) {
  const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
  double lat = 0, lon = 0;
  wgs84.Direct(static_cast<double>(a.latitude_deg), static_cast<double>(a.longitude_deg),
               azimuth_deg, distance_km * 1000.0, lat, lon);
  // GeographicLib answers NaN for input it cannot place, such as a latitude beyond 90 degrees;
  // that becomes an empty result.
  if (!std::isfinite(lat) || !std::isfinite(lon)) return std::nullopt;
  return Position{lat, lon};
}

#else

bool Wgs84Available() {
  return false;
}
std::optional<Geodesic_km> Wgs84Inverse(const Position&, const Position&) {
  return std::nullopt;
}
std::optional<Position> Wgs84Direct(const Position&, double, double) {
  return std::nullopt;
}

#endif

}  // namespace brelix::commands
