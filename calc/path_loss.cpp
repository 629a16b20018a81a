// The path-loss model: free-space (line of sight) loss, troposcatter loss and the signal received
// for 1 W sent, and the texts of its values.
#include "calc/path_loss.h"

#include <cmath>

#include "calc/number_text.h"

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
constexpr long double kRayleighMargin_dB = 13.2L;
constexpr long double kTropoMinDistance_km = 49.9999L;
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
      static_cast<double>(static_cast<long double>(d) / kScatterKmPerDegree + kElevations_deg);
  const long double beam_a = std::sqrt(kBeamWidthProduct / std::exp(gain_a / 10.0L * kLn10));
  const long double beam_b = std::sqrt(kBeamWidthProduct / std::exp(gain_b / 10.0L * kLn10));
  const double beam_term = static_cast<double>((2.0L * q) / std::sqrt(beam_a * beam_b));

  const long double ln_f = std::log(static_cast<long double>(frequency));
  const double line_of_sight =
      static_cast<double>((ln_f * kTwentyOverLn10 + kFreeSpaceConstant_dB) +
                          std::log(static_cast<long double>(d)) * kTwentyOverLn10);
  result.line_of_sight_dB = line_of_sight;
  // Valid beyond the minimum Rayleigh distance of the larger antenna.
  result.line_of_sight_valid = line_of_sight - 2.0L * gain_max > kRayleighMargin_dB;

  if (kTropoMinDistance_km <= d && d <= kTropoMaxDistance_km) {
    const double tropo = static_cast<double>(
        ((kTropo_dB_per_degree * static_cast<long double>(q) + kTropoConstant_dB) +
         ln_f * kTenOverLn10) +
        beam_term + line_of_sight);
    result.tropo_scatter_dB = tropo;
    if (result.line_of_sight_valid) {
      result.received_dBm = static_cast<double>(
          ((-static_cast<long double>(tropo) + gain_a) + gain_b) + kOneWatt_dBm);
    }
  }
  return result;
}

PathLossAtAngle PathLossAtCentralAngle(long double central_angle_rad, DistanceUnit unit,
                                       double frequency_MHz, double gain_a_dBi, double gain_b_dBi) {
  PathLossAtAngle path{};
  path.distance = static_cast<double>(std::fabs(EarthRadius(unit) * central_angle_rad));
  path.distance_km = static_cast<double>(central_angle_rad * kEarthRadius_km);
  path.loss = PathLossAtDistance_km(path.distance_km, frequency_MHz, gain_a_dBi, gain_b_dBi);
  return path;
}

std::string DistanceText(double distance) {
  return NumberText(distance, kDistanceDigits);
}

std::string ValueText(double value) {
  return NumberText(value, kValueDigits);
}

std::string ResultText(const std::optional<double>& value, bool valid) {
  if (!value || !valid) return std::string(kNotAvailableText);
  return ValueText(*value);
}

}  // namespace brelix::calc
