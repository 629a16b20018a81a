// Great-circle distance and initial azimuth from station A to B on a sphere, and the inverse:
// station B placed from A by azimuth and distance. Positions in radians, N and W positive.
#include "calc/great_circle.h"

#include <cmath>

#include "calc/angle_format.h"

namespace brelix::calc {
namespace {

using entry::DegToRad;
using entry::Menu;

constexpr long double kHalfPi = 1.5707963267948966L;
// |cos| of the central angle from which the stations count as coincident or antipodal:
// 1 - 2^-40, within about 8.6 m of the same point or of its antipode.
constexpr double kCoincidenceLimit = 0.9999999999990905052982270717620849609375;
// The central angles a typed distance may have, and to which a kept distance is held:
// 0.001 km and 20020 km (about 31 m short of the antipode).
constexpr double kSmallestAngle = 1.5692245e-07;
constexpr double kLargestAngle = 3.141587813;
// Guards and folds.
constexpr float kOne = 1.0f;
constexpr float kZero = 0.0f;
constexpr float kHalfTurn_deg = 180.0f;
constexpr float kFullTurn_deg = 360.0f;
constexpr float kMinusHalfTurn_deg = -180.0f;

constexpr int kLatitudeA = 9, kLongitudeA = 10, kLatitudeB = 12, kLongitudeB = 13;
constexpr int kDistanceRow = 15, kAzimuthRow = 16, kLastResultRow = 22;
constexpr std::string_view kNoResult = " *******  ";

}  // namespace

long double ArcCos(long double x) {
  // Callers keep |x| < 1; the ends are answered here so that no caller can divide by zero.
  if (x >= kOne) return 0;
  if (x <= -kOne) return 2 * kHalfPi;
  const long double r = x / std::sqrt(-x * x + 1);
  return kHalfPi - std::atan(r);
}

void Recalculate(Menu& menu) {
  const long double lat_a = menu.StationCoord[kLatitudeA];
  const long double lon_a = menu.StationCoord[kLongitudeA];
  const long double lat_b = menu.StationCoord[kLatitudeB];
  const long double lon_b = menu.StationCoord[kLongitudeB];

  const long double sin_lat_a = std::sin(lat_a), cos_lat_a = std::cos(lat_a);
  const long double sin_lat_b = std::sin(lat_b), cos_lat_b = std::cos(lat_b);
  const long double c = (sin_lat_a * sin_lat_b) + (cos_lat_a * cos_lat_b) * std::cos(lon_b - lon_a);
  if (std::fabs(c) >= kCoincidenceLimit) {
    // No direction exists between coincident or antipodal stations; the stored values stay.
    for (int row = kDistanceRow; row <= kLastResultRow; ++row) menu.RowText[row] = kNoResult;
    return;
  }
  menu.CentralAngle = ArcCos(c);

  // The cosine of the azimuth.
  const long double e = (sin_lat_b - sin_lat_a * c) / (cos_lat_a * std::sin(menu.CentralAngle));
  if (std::fabs(e) >= kOne) {
    menu.WorkValue = e > kZero ? 0 : kHalfTurn_deg;
  } else {
    menu.WorkValue = ArcCos(e) / DegToRad;
  }
  if (std::sin(lon_a - lon_b) < kZero) menu.WorkValue = kFullTurn_deg - menu.WorkValue;  // B west

  // After a commit of rows 16..19 the path loss has run already and row 16 keeps what was typed.
  if (menu.MenuRow < kAzimuthRow) FormatRow(menu, kAzimuthRow);
}

bool CommitDistance(Menu& menu) {
  const long double delta =
      menu.WorkValue / entry::EarthRadius[entry::UnitIndex(menu.DistanceUnit)];
  if (delta < kSmallestAngle || delta > kLargestAngle) return false;
  // B goes along the azimuth last committed in this run, not along the one shown.
  menu.CentralAngle = delta;
  return DestinationPoint(menu);
}

bool CommitAzimuth(Menu& menu) {
  menu.EnteredAzimuth = menu.WorkValue;  // kept even when refused, for a later distance commit
  if (menu.WorkValue >= kFullTurn_deg) return false;
  long double delta = menu.CentralAngle;
  if (delta < kSmallestAngle) delta = kSmallestAngle;
  if (delta > kLargestAngle) delta = kLargestAngle;
  menu.CentralAngle = delta;
  return DestinationPoint(menu);
}

bool DestinationPoint(Menu& menu) {
  const long double azimuth_deg = menu.EnteredAzimuth;
  const long double delta = menu.CentralAngle;
  const long double lat_a = menu.StationCoord[kLatitudeA];
  const long double lon_a = menu.StationCoord[kLongitudeA];

  // The sine of B's latitude.
  const long double s = std::cos(azimuth_deg * DegToRad) * (std::cos(lat_a) * std::sin(delta)) +
                        std::sin(lat_a) * std::cos(delta);
  if (std::fabs(s) >= kOne) return false;  // B would lie on a pole

  FormatRow(menu, kAzimuthRow);

  const long double lat_b = std::atan(s / std::sqrt(1 - s * s));
  menu.WorkValue = lat_b / DegToRad;
  FormatRow(menu, static_cast<std::int16_t>(menu.MenuRow - kLatitudeB));

  // The cosine of the longitude difference.
  const long double c =
      (std::cos(delta) - std::sin(lat_a) * s) / (std::cos(lat_a) * std::cos(lat_b));
  if (std::fabs(c) >= kOne) {
    menu.WorkValue = lon_a / DegToRad;
    if (c < kZero) menu.WorkValue = menu.WorkValue - kHalfTurn_deg;
  } else {
    const long double t = azimuth_deg > kHalfTurn_deg ? lon_a : -lon_a;
    menu.WorkValue = (ArcCos(c) + t) / DegToRad;
    if (azimuth_deg <= kHalfTurn_deg) menu.WorkValue = -menu.WorkValue;
  }
  // Into (-180, 180]: an exact 180 either way ends as 180, shown as 180 W.
  if (menu.WorkValue >= kHalfTurn_deg) menu.WorkValue = menu.WorkValue - kFullTurn_deg;
  if (menu.WorkValue <= kMinusHalfTurn_deg) menu.WorkValue = menu.WorkValue + kFullTurn_deg;
  FormatRow(menu, static_cast<std::int16_t>(menu.MenuRow - kLongitudeB));
  return true;
}

}  // namespace brelix::calc
