// The path-loss model: free-space (line of sight) loss, troposcatter loss and the signal received
// for 1 W sent, with the texts of the distance row and rows 17..22 at a constant number of
// significant digits.
#include "calc/path_loss.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace brelix::calc {
namespace {

using entry::Menu;

constexpr long double kEarthRadius_km = 6372.5737412L;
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
// Lifts a value a few parts in a million below a power of ten into the next decade, so that
// it is shown with one decimal fewer ("10.00", not "10.000", for 9.99996).
constexpr double kDecimalNudge = 1.000005001;
constexpr int kDistanceDigits = 4;
constexpr int kValueDigits = 3;
constexpr std::size_t kNumberWidth = 6;

constexpr int kDistanceRow = 15, kDistanceKmSlot = 16;
constexpr int kFrequencyRow = 17, kGainARow = 18, kGainBRow = 19;
constexpr int kLineOfSightRow = 20, kTropoRow = 21, kReceivedRow = 22;
constexpr std::string_view kNotAvailable = "  N/A ";

// Powers of ten at the decade boundaries that can change a count of decimals.
constexpr long double kPowerOfTen[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
constexpr int kMostDigits = 4;

// Decimals that keep `digits` significant digits: digits - n for n = Trunc(Ln(|x * nudge|) /
// ln 10), held within 0..digits.
int DecimalCount(double x, int digits) {
  const long double nudged = std::fabs(x * static_cast<long double>(kDecimalNudge));
  // Zero has no decade; it is shown with the most decimals, as values just above it are.
  if (!(nudged > 0) || !std::isfinite(nudged)) return digits;
  // Only the decades from 10 to 10^digits change the count. Away from their boundaries n is the
  // number of them below the value; near one the logarithm decides, as the rule is written.
  for (int k = 1; k <= digits && k <= kMostDigits; ++k) {
    if (std::fabs(nudged - kPowerOfTen[k]) <= kPowerOfTen[k] * 1e-9L) {
      const long double n = std::trunc(std::log(nudged) / kLn10);
      return n <= 0 ? digits : (n >= digits ? 0 : digits - static_cast<int>(n));
    }
  }
  int n = 0;
  while (n < digits && n < kMostDigits && nudged >= kPowerOfTen[n + 1]) ++n;
  return digits - n;
}

// The text of a result row: what is shown in place of the number, then the row's unit label.
void SetRowText(entry::RowTextType& text, std::string_view shown, std::string_view unit) {
  text = shown;
  for (char ch : unit) text.Append(ch);
}

// x rounded to `decimals` decimals (to nearest, an exact tie to even, as printf does),
// right-aligned in at least six characters.
void SetNumberText(entry::RowTextType& text, double x, int decimals, std::string_view unit) {
  char buffer[kNumberWidth + 32];
  char* const first = buffer + kNumberWidth;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars; its printf rounds alike.
  const std::size_t room = sizeof buffer - kNumberWidth;
  const int written = std::snprintf(first, room, "%.*f", decimals, x);
  if (written < 0 || static_cast<std::size_t>(written) >= room) {
    SetRowText(text, kNotAvailable, unit);
    return;
  }
  const char* const last = first + written;
#else
  const auto [last, error] =
      std::to_chars(first, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    SetRowText(text, kNotAvailable, unit);
    return;
  }
#endif
  const std::size_t length = static_cast<std::size_t>(last - first);
  const std::size_t pad = length < kNumberWidth ? kNumberWidth - length : 0;
  std::fill(first - pad, first, ' ');
  SetRowText(text, std::string_view(first - pad, length + pad), unit);
}

}  // namespace

void PathLoss(Menu& menu) {
  auto& value = menu.FieldValue;
  value[kDistanceRow] = static_cast<double>(
      std::fabs(entry::EarthRadius[entry::UnitIndex(menu.DistanceUnit)] * menu.CentralAngle));
  menu.ResultValid[kLineOfSightRow] = false;
  menu.ResultValid[kTropoRow] = false;
  menu.ResultValid[kReceivedRow] = false;

  const double frequency = value[kFrequencyRow];
  const double gain_a = value[kGainARow];
  const double gain_b = value[kGainBRow];
  double gain_max = gain_a;
  if (gain_b > gain_a) gain_max = gain_b;

  value[kDistanceKmSlot] = static_cast<double>(menu.CentralAngle * kEarthRadius_km);
  const double d = value[kDistanceKmSlot];

  // Both losses take logarithms of the distance and the frequency. Without a distance (the
  // stations have coincided since start-up) no result is computed: all three show "  N/A "
  // and keep their previous values, and the next recalculation shows the coincidence text.
  if (d > 0 && frequency > 0) {
    const double q =
        static_cast<double>(static_cast<long double>(d) / kScatterKmPerDegree + kElevations_deg);
    const long double beam_a = std::sqrt(kBeamWidthProduct / std::exp(gain_a / 10.0L * kLn10));
    const long double beam_b = std::sqrt(kBeamWidthProduct / std::exp(gain_b / 10.0L * kLn10));
    const double beam_term = static_cast<double>((2.0L * q) / std::sqrt(beam_a * beam_b));

    const long double ln_f = std::log(static_cast<long double>(frequency));
    value[kLineOfSightRow] =
        static_cast<double>((ln_f * kTwentyOverLn10 + kFreeSpaceConstant_dB) +
                            std::log(static_cast<long double>(d)) * kTwentyOverLn10);
    const double line_of_sight = value[kLineOfSightRow];
    // Valid beyond the minimum Rayleigh distance of the larger antenna.
    if (line_of_sight - 2.0L * gain_max > kRayleighMargin_dB) {
      menu.ResultValid[kLineOfSightRow] = true;
    }

    if (kTropoMinDistance_km <= d && d <= kTropoMaxDistance_km) {
      value[kTropoRow] = static_cast<double>(
          ((kTropo_dB_per_degree * static_cast<long double>(q) + kTropoConstant_dB) +
           ln_f * kTenOverLn10) +
          beam_term + line_of_sight);
      const double tropo = value[kTropoRow];
      if (menu.ResultValid[kLineOfSightRow]) {
        value[kReceivedRow] = static_cast<double>(
            ((-static_cast<long double>(tropo) + gain_a) + gain_b) + kOneWatt_dBm);
        menu.ResultValid[kReceivedRow] = true;
      }
      menu.ResultValid[kTropoRow] = true;
    }
  }

  for (int row = kDistanceRow; row <= kReceivedRow; ++row) {
    if (row == kDistanceKmSlot) continue;
    // The distance's unit label is drawn beside it by the repaint; the others join the text.
    const std::string_view unit =
        row == kDistanceRow ? std::string_view() : entry::RowUnitLabel[row];
    if (row >= kLineOfSightRow && !menu.ResultValid[row]) {
      SetRowText(menu.RowText[row], kNotAvailable, unit);
      continue;
    }
    const int digits = row == kDistanceRow ? kDistanceDigits : kValueDigits;
    SetNumberText(menu.RowText[row], value[row], DecimalCount(value[row], digits), unit);
  }
}

}  // namespace brelix::calc
