// The loss for the percentages of time, location and situation asked for: the climate's median
// shift and the spreads of the three variabilities, combined as the variability mode says.
#include <algorithm>
#include <cmath>

#include "model/itm/model_parts.h"
#include "model/itm/point_to_point.h"

namespace brelix::itm::parts {

namespace {

// The curves of one climate: the median shift, the spreads of time variability below and
// above the median, and their frequency factors.
struct ClimateCurves {
  double median[5];      // c1, c2, x1, x2, x3 of V(0.5)
  // The three five-number rows share one layout because Curve reads them all by position, so a
  // reordered row would still compile and give wrong spreads.
  double below[5];       // sigma T-
  double above[5];       // sigma T+
  double ducting_ratio;  // sigma TD / sigma T+
  // The time deviate above which the ducting spread takes over. Climate 4's 20.0 lies beyond the
  // roughly 4.75 that NormalDeviateExceeded can reach, so that climate stays on its ordinary upper
  // spread.
  double ducting_deviate;
  double frequency_below[3];
  double frequency_above[3];
};

// Climates 1 to 7.
constexpr ClimateCurves kCurves[7] = {
    {{-9.67, 12.7, 144.9e3, 190.3e3, 133.8e3},
     {2.13, 159.5, 762.2e3, 123.6e3, 94.5e3},
     {2.11, 102.3, 636.9e3, 134.8e3, 95.6e3},
     1.224,
     1.282,
     {1.0, 0.0, 0.0},
     {1.0, 0.0, 0.0}},
    {{-0.62, 9.19, 228.9e3, 205.2e3, 143.6e3},
     {2.66, 7.67, 100.4e3, 172.5e3, 136.4e3},
     {6.87, 15.53, 138.7e3, 143.7e3, 98.6e3},
     0.801,
     2.161,
     {1.0, 0.0, 0.0},
     {0.93, 0.31, 2.00}},
    {{1.26, 15.5, 262.6e3, 185.2e3, 99.8e3},
     {6.11, 6.65, 138.2e3, 242.2e3, 178.6e3},
     {10.08, 9.60, 165.3e3, 225.7e3, 129.7e3},
     1.380,
     1.282,
     {1.0, 0.0, 0.0},
     {1.0, 0.0, 0.0}},
    {{-9.21, 9.05, 84.1e3, 101.1e3, 98.6e3},
     {1.98, 13.11, 139.1e3, 132.7e3, 193.5e3},
     {3.68, 159.3, 464.4e3, 93.1e3, 94.2e3},
     1.000,
     20.0,
     {1.0, 0.0, 0.0},
     {0.93, 0.19, 1.79}},
    {{-0.62, 9.19, 228.9e3, 205.2e3, 143.6e3},
     {2.68, 7.16, 93.7e3, 186.8e3, 133.5e3},
     {4.75, 8.12, 93.2e3, 135.9e3, 113.4e3},
     1.224,
     1.282,
     {0.92, 0.25, 1.77},
     {0.93, 0.31, 2.00}},
    {{-0.39, 2.86, 141.7e3, 315.9e3, 167.4e3},
     {6.86, 10.38, 187.8e3, 169.6e3, 108.9e3},
     {8.58, 13.97, 216.0e3, 152.0e3, 122.7e3},
     1.518,
     1.282,
     {1.0, 0.0, 0.0},
     {1.0, 0.0, 0.0}},
    {{3.15, 857.9, 2222.e3, 164.8e3, 116.3e3},
     {8.51, 169.8, 609.8e3, 119.9e3, 106.6e3},
     {8.43, 8.19, 136.2e3, 188.5e3, 122.9e3},
     1.518,
     1.282,
     {1.0, 0.0, 0.0},
     {1.0, 0.0, 0.0}},
};

// The climate curve's value at the effective distance de.
double Curve(const double (&c)[5], double de) {
  // The first factor is a bump centred on c[3] with width c[4]; the second rises from 0 at de = 0
  // through one half at de = c[2] towards 1. Climate 5's median at de = 130 km gives (-0.62 +
  // 7.21) * 0.244, about 1.61 dB.
  const double x = (de - c[3]) / c[4];
  const double y = de / c[2];
  return (c[0] + c[1] / (1.0 + x * x)) * (y * y) / (1.0 + y * y);
}

// Tends to f[0] far from q = 0 and peaks at f[0] + f[1] there: {0.93, 0.31, 2.00} gives 1.24 at q
// = 0. The rows {1.0, 0.0, 0.0} leave the spread unchanged.
double FrequencyFactor(const double (&f)[3], double q) {
  return f[0] + f[1] / ((f[2] * q) * (f[2] * q) + 1.0);
}

}  // namespace

// The formula covers one tail, so the other half is mirrored by the sign of x: q = 0.1 gives about
// 1.28 and q = 0.9 about -1.28. The argument is a fraction, not a percentage.
double NormalDeviateExceeded(double q) {
  // Abramowitz and Stegun 26.2.23 (|error| < 4.5e-4).
  constexpr double c0 = 2.515516698;
  constexpr double c1 = 0.802853;
  constexpr double c2 = 0.010328;
  constexpr double d1 = 1.432788;
  constexpr double d2 = 0.189269;
  constexpr double d3 = 0.001308;
  const double x = 0.5 - q;
  // The floor keeps the logarithm finite: q = 0 or 1, or anything beyond, ends at about 4.75 in
  // size instead of infinity.
  double t = std::max(0.5 - std::abs(x), 0.000001);
  t = std::sqrt(-2.0 * std::log(t));
  const double v = t - ((c2 * t + c1) * t + c0) / (((d3 * t + d2) * t + d1) * t + 1.0);
  return x < 0.0 ? -v : v;
}

double AttenuationWithVariability(double reference_dB, const PathGeometry& path,
                                  const Medium& medium, Climate climate,
                                  const Variability& variability, const Percentages& percentages,
                                  unsigned& warnings) {
  // The enum's value less one is the index, so climate must lie in 1 to 7; nothing here checks it.
  // The wave number must be above zero for the logarithm and the division below.
  const ClimateCurves& c = kCurves[static_cast<int>(climate) - 1];
  const double wn = medium.wave_number_per_m;
  const double d = path.distance_m;
  const double q = std::log(0.133 * wn);
  const double gain_below = FrequencyFactor(c.frequency_below, q);
  const double gain_above = FrequencyFactor(c.frequency_above, q);
  // The effective distance: the path's, stretched to 130 km at the horizons' sum.
  const double dexa = std::sqrt(18e6 * path.effective_height_m[0]) +
                      std::sqrt(18e6 * path.effective_height_m[1]) + std::cbrt(575.7e12 / wn);
  // Both branches give 130 km at d = dexa, so there is no jump. With dexa = 200 km, a 100 km path
  // counts as 65 km and a 250 km path as 180 km.
  const double de = d < dexa ? 130e3 * d / dexa : 130e3 + d - dexa;

  const double median_shift = Curve(c.median, de);
  const double spread_below = Curve(c.below, de) * gain_below;
  const double spread_above = Curve(c.above, de) * gain_above;
  const double spread_ducting = spread_above * c.ducting_ratio;
  // Chosen so that the ducting line meets the ordinary one at the ducting deviate: there
  // spread_ducting * zt + ducting_tail equals spread_above * zt.
  const double ducting_tail = (spread_above - spread_ducting) * c.ducting_deviate;
  double spread_location = 0.0;
  if (!variability.without_location) {
    // The irregularity counts for a fifth at d = 0 and nearly in full on long paths. The spread is
    // 5 dB at r = 13 and stays below 10 dB; 90 m at 50 km with wn = 2 gives r = 127 and about 9.1
    // dB.
    const double r = (1.0 - 0.8 * std::exp(-d / 50e3)) * path.irregularity_m * wn;
    spread_location = 10.0 * r / (r + 13.0);
  }
  double situation_squared = 0.0;
  if (!variability.without_situation) {
    // Falls from 8 dB at de = 0 towards 5 dB. It is kept squared because the time and location
    // terms are added to it as variances.
    const double s = 5.0 + 3.0 * std::exp(-de / 100e3);
    situation_squared = s * s;
  }

  double zt = NormalDeviateExceeded(percentages.time / 100.0);
  double zl = NormalDeviateExceeded(percentages.location / 100.0);
  const double zc = NormalDeviateExceeded(percentages.situation / 100.0);
  // Variabilities that a mode lumps together must share one deviate, so the percentage replaced
  // here has no effect: single_message uses situation alone, while mobile lets time stand for
  // location.
  switch (variability.mode) {
    case VariabilityMode::single_message:
      zt = zc;
      zl = zc;
      break;
    case VariabilityMode::accidental:
      zl = zc;
      break;
    case VariabilityMode::mobile:
      zl = zt;
      break;
    case VariabilityMode::broadcast:
      break;
  }
  // Tested after the modes have replaced deviates, so an unused percentage raises no warning. The
  // limit lies just outside 0.1 and 99.9 percent; the calculation goes on regardless.
  if (std::abs(zt) > 3.1 || std::abs(zl) > 3.1 || std::abs(zc) > 3.1) {
    warnings |= kWarnExtremeVariability;
  }
  double spread_time;
  if (zt < 0.0) {
    spread_time = spread_below;
  } else if (zt <= c.ducting_deviate) {
    spread_time = spread_above;
  } else {
    // Divided by zt because st multiplies by it again. With spread_above = 10 in climate 2 and zt
    // = 3, this is 8.01 + 4.30 / 3 = 9.44, so st is 28.3 dB.
    spread_time = spread_ducting + ducting_tail / zt;
  }
  const double st = spread_time * zt;
  const double sl = spread_location * zl;
  const double situation =
      situation_squared + st * st / (7.8 + zc * zc) + sl * sl / (24.0 + zc * zc);

  double shift;
  double situation_spread;
  // Variabilities sharing the situation's deviate go into situation_spread, the others into shift.
  // Those lumped under one deviate add as root sum of squares, whereas broadcast adds its separate
  // time and location shifts directly.
  switch (variability.mode) {
    case VariabilityMode::single_message:
      shift = 0.0;
      situation_spread =
          std::sqrt(spread_time * spread_time + spread_location * spread_location + situation);
      break;
    case VariabilityMode::accidental:
      shift = st;
      situation_spread = std::sqrt(spread_location * spread_location + situation);
      break;
    case VariabilityMode::mobile:
      shift = std::sqrt(spread_time * spread_time + spread_location * spread_location) * zt;
      situation_spread = std::sqrt(situation);
      break;
    case VariabilityMode::broadcast:
    default:
      shift = st + sl;
      situation_spread = std::sqrt(situation);
      break;
  }
  // Positive deviates, from percentages below 50, lower the loss. At 50 percent situation zc is
  // practically 0 and the last term drops out.
  double attenuation = reference_dB - median_shift - shift - situation_spread * zc;
  // A gain over free space is softened as it grows.
  if (attenuation < 0.0)
    attenuation = attenuation * (29.0 - attenuation) / (29.0 - 10.0 * attenuation);
  // The result can be negative, but much reduced: -10 dB becomes -10 * 39 / 129, about -3.0 dB.
  return attenuation;
}

}  // namespace brelix::itm::parts
