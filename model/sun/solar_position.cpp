// The Sun's apparent position by NOAA's solar calculator formulas: mean longitude and anomaly,
// the equation of centre, the apparent longitude with the nutation's main term, the obliquity,
// then the declination and the equation of time.
#include "model/sun/solar_position.h"

#include <cmath>
#include <numbers>

namespace brelix::sun {
namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kJ2000JulianDay = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

double Rad(double deg) {
  return deg * kRadPerDeg;
}

}  // namespace

GroundPoint SubsolarPoint(std::int64_t unix_time_s) {
  const double day = static_cast<double>(unix_time_s) / kSecondsPerDay;
  const double t = (day + kUnixEpochJulianDay - kJ2000JulianDay) / kDaysPerCentury;
  const double mean_longitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
  const double anomaly = Rad(357.52911 + t * (35999.05029 - 0.0001537 * t));
  const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double centre = std::sin(anomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                        std::sin(2 * anomaly) * (0.019993 - 0.000101 * t) +
                        std::sin(3 * anomaly) * 0.000289;
  const double node = Rad(125.04 - 1934.136 * t);
  const double apparent_longitude =
      Rad(mean_longitude + centre - 0.00569 - 0.00478 * std::sin(node));
  const double mean_obliquity =
      23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  const double obliquity = Rad(mean_obliquity + 0.00256 * std::cos(node));
  const double declination = std::asin(std::sin(obliquity) * std::sin(apparent_longitude));

  const double y = std::pow(std::tan(obliquity / 2), 2);
  const double l0 = Rad(mean_longitude);
  const double equation_of_time_min =
      4 / kRadPerDeg *
      (y * std::sin(2 * l0) - 2 * eccentricity * std::sin(anomaly) +
       4 * eccentricity * y * std::sin(anomaly) * std::cos(2 * l0) -
       0.5 * y * y * std::sin(4 * l0) - 1.25 * eccentricity * eccentricity * std::sin(2 * anomaly));
  std::int64_t second_of_day = unix_time_s % 86400;
  if (second_of_day < 0) second_of_day += 86400;
  const double minutes = static_cast<double>(second_of_day) / 60.0;
  // Apparent noon moves west by a degree every four minutes.
  const double lon = std::remainder((720.0 - minutes - equation_of_time_min) / 4.0, 360.0);
  return {declination / kRadPerDeg, lon};
}

double SunAltitude_deg(GroundPoint subsolar, GroundPoint place) {
  // 90 degrees less the arc from the subsolar point, the arc from atan2, exact near 0 and pi.
  const double lat1 = Rad(place.lat_deg), lat2 = Rad(subsolar.lat_deg);
  const double dlon = Rad(subsolar.lon_deg - place.lon_deg);
  const double east = std::cos(lat2) * std::sin(dlon);
  const double north =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon);
  const double cos_c =
      std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dlon);
  return 90.0 - std::atan2(std::hypot(east, north), cos_c) / kRadPerDeg;
}

}  // namespace brelix::sun
