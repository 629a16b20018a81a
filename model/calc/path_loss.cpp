// The path-loss model: free-space (line of sight) loss, troposcatter loss and the signal received
// for 1 W sent, and the texts of its values.
#include "model/calc/path_loss.h"

#include <cmath>

#include "base/real80/real80.h"
#include "model/calc/number_text.h"

namespace brelix::calc {
namespace {

// Scatter angle q = d / 200 + 2 degrees: the path plus one degree of elevation at each end.
constexpr float kScatterKmPerDegree = 200.0f;
constexpr float kElevations_deg = 2.0f;
// Beam width of an antenna of linear gain G: theta^2 = 26900 / G, theta in degrees.
constexpr double kBeamWidthProduct = 26900.0;
constexpr double kLn10 = 2.302585092994;
constexpr double kTwentyOverLn10 = 8.685889638065;  // 20 log10(x) = ln(x) * this
constexpr double kTenOverLn10 = 4.342944819036;     // as stored (10 / ln 10 is 4.3429448190325)
constexpr double kFreeSpaceConstant_dB = 32.442;    // f in MHz, d in km
constexpr Real80 kRayleighMargin_dB = 13.2_r80;
constexpr Real80 kTropoMinDistance_km = 49.9999_r80;
constexpr float kTropoMaxDistance_km = 1200.0f;
constexpr float kTropo_dB_per_degree = 10.0f;
constexpr float kTropoConstant_dB = 23.0f;
constexpr float kOneWatt_dBm = 30.0f;
constexpr int kDistanceDigits = 4;
constexpr int kValueDigits = 3;

}  // namespace

PathLossResult PathLossAtDistance_km(double d, double frequency, double gain_a, double gain_b) {
  PathLossResult result;
  double gain_max = gain_a;
  if (gain_b > gain_a) gain_max = gain_b;

  // Both losses take logarithms of the distance and the frequency.
  if (!(d > 0 && frequency > 0)) return result;
  const double q =
      static_cast<double>(static_cast<Real80>(d) / kScatterKmPerDegree + kElevations_deg);
  const Real80 beam_a = real80::Sqrt(kBeamWidthProduct / real80::Exp(gain_a / 10.0_r80 * kLn10));
  const Real80 beam_b = real80::Sqrt(kBeamWidthProduct / real80::Exp(gain_b / 10.0_r80 * kLn10));
  const double beam_term = static_cast<double>((2.0_r80 * q) / real80::Sqrt(beam_a * beam_b));

  const Real80 ln_f = real80::Ln(static_cast<Real80>(frequency));
  const double line_of_sight =
      static_cast<double>((ln_f * kTwentyOverLn10 + kFreeSpaceConstant_dB) +
                          real80::Ln(static_cast<Real80>(d)) * kTwentyOverLn10);
  result.line_of_sight_dB = line_of_sight;
  // Valid beyond the minimum Rayleigh distance of the larger antenna.
  result.line_of_sight_valid = line_of_sight - 2.0_r80 * gain_max > kRayleighMargin_dB;

  if (kTropoMinDistance_km <= d && d <= kTropoMaxDistance_km) {
    const double tropo =
        static_cast<double>(((kTropo_dB_per_degree * static_cast<Real80>(q) + kTropoConstant_dB) +
                             ln_f * kTenOverLn10) +
                            beam_term + line_of_sight);
    result.tropo_scatter_dB = tropo;
    if (result.line_of_sight_valid) {
      result.received_dBm =
          static_cast<double>(((-static_cast<Real80>(tropo) + gain_a) + gain_b) + kOneWatt_dBm);
    }
  }
  return result;
}

PathLossAtAngle PathLossAtCentralAngle(const Real80& central_angle_rad, DistanceUnit unit,
                                       double frequency_MHz, double gain_a_dBi, double gain_b_dBi) {
  PathLossAtAngle path{};
  path.distance = DistanceOfCentralAngle(central_angle_rad, unit);
  path.distance_km = static_cast<double>(central_angle_rad * kEarthRadius_km);
  path.loss = PathLossAtDistance_km(path.distance_km, frequency_MHz, gain_a_dBi, gain_b_dBi);
  return path;
}

double DistanceOfCentralAngle(const Real80& central_angle_rad, DistanceUnit unit) {
  return static_cast<double>(real80::Fabs(EarthRadius(unit) * central_angle_rad));
}

Text DistanceText(double distance) {
  return NumberText(distance, kDistanceDigits);
}

Text ValueText(double value) {
  return NumberText(value, kValueDigits);
}

Text ResultText(const std::optional<double>& value, bool valid) {
  if (!value || !valid) return Text(kNotAvailableText);
  return ValueText(*value);
}

}  // namespace brelix::calc
