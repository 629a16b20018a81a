// The median attenuation over free space at the path's distance: line of sight, diffraction and
// troposcatter, each fitted to the others where they meet (the Irregular Terrain Model's
// reference attenuation, its point-to-point mode).
#include <algorithm>
#include <cmath>
#include <complex>

#include "model/itm/model_parts.h"
#include "model/itm/point_to_point.h"

namespace brelix::itm::parts {

namespace {

constexpr double kThird = 1.0 / 3.0;

double PositiveDifference(double a, double b) {
  return a > b ? a - b : 0.0;
}

// The smooth and rough Earth's effective terrain roughness (sigma_h) of an irregularity over
// a distance.
double RoughnessAt(double irregularity_m, double distance_m) {
  return (1.0 - 0.8 * std::exp(-distance_m / 50e3)) * irregularity_m;
}
double HeightDeviation(double roughness_m) {
  return 0.78 * roughness_m * std::exp(-std::pow(roughness_m / 16.0, 0.25));
}

// The knife edge's attenuation for v^2 (Fresnel-Kirchhoff, as ITM approximates it).
double KnifeEdge_dB(double v_squared) {
  if (v_squared < 5.76) return 6.02 + 9.11 * std::sqrt(v_squared) - 1.27 * v_squared;
  return 12.953 + 4.343 * std::log(v_squared);
}

// The height-gain function F(x, K) of smooth-Earth diffraction.
double HeightGain_dB(double x, double k) {
  if (x < 200.0) {
    const double w = -std::log(k);
    if (k < 1e-5 || x * w * w * w > 5495.0) {
      return x > 1.0 ? 17.372 * std::log(x) - 117.0 : -117.0;
    }
    return 2.5e-5 * x * x / k - 8.686 * w - 15.0;
  }
  double value = 0.05751 * x - 4.343 * std::log(x);
  if (x < 2000.0) {
    const double w = 0.0134 * x * std::exp(-0.005 * x);
    value = (1.0 - w) * value + w * (17.372 * std::log(x) - 117.0);
  }
  return value;
}

// The frequency gain function H0 of scatter for r and the scatter efficiency eta_s.
double ScatterFrequencyGain_dB(double r, double eta) {
  static constexpr double a[5] = {25.0, 80.0, 177.0, 395.0, 705.0};
  static constexpr double b[5] = {24.0, 45.0, 68.0, 80.0, 105.0};
  int whole = static_cast<int>(eta);
  double fraction = 0.0;
  if (whole <= 0) {
    whole = 1;
  } else if (whole >= 5) {
    whole = 5;
  } else {
    fraction = eta - whole;
  }
  const double x = 1.0 / (r * r);
  double value = 4.343 * std::log((a[whole - 1] * x + b[whole - 1]) * x + 1.0);
  if (fraction != 0.0) {
    value =
        (1.0 - fraction) * value + fraction * 4.343 * std::log((a[whole] * x + b[whole]) * x + 1.0);
  }
  return value;
}

// The scatter's attenuation function F(theta d).
double ScatterDistance_dB(double theta_d) {
  static constexpr double a[3] = {133.4, 104.6, 71.8};
  static constexpr double b[3] = {0.332e-3, 0.212e-3, 0.157e-3};
  static constexpr double c[3] = {-4.343, -1.086, 2.171};
  const int i = theta_d <= 10e3 ? 0 : theta_d <= 70e3 ? 1 : 2;
  return a[i] + b[i] * theta_d + c[i] * std::log(theta_d);
}

// The path's figures every part of the model shares.
struct Shared {
  const PathGeometry& path;
  const Medium& medium;
  double smooth_horizon_m[2];  // d_Ls of each end
  double smooth_horizons_m;    // d_Ls
  double terrain_horizons_m;   // d_L
  double total_angle_rad;      // theta_e, the horizons' angles together
};

// Diffraction: the double knife edge and the smooth Earth weighted by the roughness, plus the
// clutter's share, at distances beyond the horizons.
class Diffraction {
 public:
  explicit Diffraction(const Shared& s) : s_(s) {
    const PathGeometry& p = s.path;
    double antennas = p.antenna_m[0] * p.antenna_m[1];
    const double gained = p.effective_height_m[0] * p.effective_height_m[1] - antennas;
    antennas += 10.0;  // point-to-point
    weight_ = std::sqrt(1.0 + gained / antennas);
    horizon_term_m_ = s.terrain_horizons_m + s.total_angle_rad / s.medium.earth_curvature_per_m;
    // The clutter's roughness over the smooth Earth's horizons (ERL 79-ITS 67, p. 3-13).
    const double deviation = HeightDeviation(RoughnessAt(p.irregularity_m, s.smooth_horizons_m));
    clutter_dB_ =
        std::min(15.0, 2.171 * std::log(1.0 + 4.77e-4 * p.antenna_m[0] * p.antenna_m[1] *
                                                  s.medium.wave_number_per_m * deviation));
    impedance_ = 1.0 / std::abs(s.medium.ground_impedance);
    height_gains_dB_ = 20.0;
    for (int j = 0; j < 2; ++j) {
      const double a =
          0.5 * p.horizon_distance_m[j] * p.horizon_distance_m[j] / p.effective_height_m[j];
      const double wa = std::cbrt(a * s.medium.wave_number_per_m);
      const double k = impedance_ / wa;
      const double x = (1.607 - k) * 151.0 * wa * p.horizon_distance_m[j] / a;
      x_sum_ += x;
      height_gains_dB_ += HeightGain_dB(x, k);
    }
  }

  double At(double d) const {
    const PathGeometry& p = s_.path;
    const double wn = s_.medium.wave_number_per_m;
    const double theta = s_.total_angle_rad + d * s_.medium.earth_curvature_per_m;
    const double beyond = d - s_.terrain_horizons_m;
    const double v = 0.0795775 * wn * beyond * theta * theta;
    const double knife_edges =
        KnifeEdge_dB(v * p.horizon_distance_m[0] / (beyond + p.horizon_distance_m[0])) +
        KnifeEdge_dB(v * p.horizon_distance_m[1] / (beyond + p.horizon_distance_m[1]));
    const double a = beyond / theta;
    const double wa = std::cbrt(a * wn);
    const double k = impedance_ / wa;
    const double x = (1.607 - k) * 151.0 * wa * theta + x_sum_;
    const double smooth_earth = 0.05751 * x - 4.343 * std::log(x) - height_gains_dB_;
    const double q =
        (weight_ + horizon_term_m_ / d) * std::min(RoughnessAt(p.irregularity_m, d) * wn, 6283.2);
    const double w = 25.1 / (25.1 + std::sqrt(q));
    return smooth_earth * w + (1.0 - w) * knife_edges + clutter_dB_;
  }

 private:
  const Shared& s_;
  double weight_ = 0.0;
  double horizon_term_m_ = 0.0;
  double clutter_dB_ = 0.0;
  double impedance_ = 0.0;
  double height_gains_dB_ = 0.0;
  double x_sum_ = 0.0;
};

// Troposcatter beyond the horizons. The frequency gain found at one distance serves the next
// one asked for when it is large (the model's own rule), so the order of the calls matters.
class Scatter {
 public:
  explicit Scatter(const Shared& s) : s_(s) {
    const PathGeometry& p = s.path;
    horizons_difference_m_ = p.horizon_distance_m[0] - p.horizon_distance_m[1];
    height_ratio_ = p.effective_height_m[1] / p.effective_height_m[0];
    if (horizons_difference_m_ < 0.0) {
      horizons_difference_m_ = -horizons_difference_m_;
      height_ratio_ = 1.0 / height_ratio_;
    }
    const double ns = s.medium.surface_refractivity;
    eta_factor_ = (5.67e-6 * ns - 2.32e-3) * ns + 0.031;
  }

  // 1001 dB where the scatter volume is too low to count.
  double At(double d) {
    const PathGeometry& p = s_.path;
    const double wn = s_.medium.wave_number_per_m;
    double h0;
    if (last_gain_dB_ > 15.0) {
      h0 = last_gain_dB_;
    } else {
      const double theta =
          p.horizon_angle_rad[0] + p.horizon_angle_rad[1] + d * s_.medium.earth_curvature_per_m;
      const double r1 = 2.0 * wn * theta * p.effective_height_m[0];
      const double r2 = 2.0 * wn * theta * p.effective_height_m[1];
      if (r1 < 0.2 && r2 < 0.2) return 1001.0;
      double ss = (d - horizons_difference_m_) / (d + horizons_difference_m_);
      double q = height_ratio_ / ss;
      ss = std::max(0.1, ss);
      q = std::min(std::max(0.1, q), 10.0);
      const double z0 =
          (d - horizons_difference_m_) * (d + horizons_difference_m_) * theta * 0.25 / d;
      const double damping = std::pow(std::min(1.7, z0 / 8.0e3), 6.0);
      const double eta = (eta_factor_ * std::exp(-damping) + 1.0) * z0 / 1.7556e3;
      const double eta_at_least_1 = std::max(eta, 1.0);
      h0 = (ScatterFrequencyGain_dB(r1, eta_at_least_1) +
            ScatterFrequencyGain_dB(r2, eta_at_least_1)) *
           0.5;
      h0 += std::min(h0, (1.38 - std::log(eta_at_least_1)) * std::log(ss) * std::log(q) * 0.49);
      h0 = PositiveDifference(h0, 0.0);
      if (eta < 1.0) {
        const double g = (1.0 + 1.4142 / r1) * (1.0 + 1.4142 / r2);
        h0 = eta * h0 + (1.0 - eta) * 4.343 * std::log(g * g * (r1 + r2) / (r1 + r2 + 2.8284));
      }
      if (h0 > 15.0 && last_gain_dB_ >= 0.0) h0 = last_gain_dB_;
    }
    last_gain_dB_ = h0;
    const double theta = s_.total_angle_rad + d * s_.medium.earth_curvature_per_m;
    return ScatterDistance_dB(theta * d) + 4.343 * std::log(47.7 * wn * std::pow(theta, 4.0)) -
           0.1 * (s_.medium.surface_refractivity - 301.0) * std::exp(-theta * d / 40e3) + h0;
  }

 private:
  const Shared& s_;
  double horizons_difference_m_ = 0.0;
  double height_ratio_ = 1.0;
  double eta_factor_ = 0.0;
  double last_gain_dB_ = -15.0;
};

// Line of sight: the two-ray sum over rough ground, weighted towards the diffraction line
// extended back (its slope and intercept given).
class LineOfSight {
 public:
  LineOfSight(const Shared& s, double slope, double intercept)
      : s_(s), slope_(slope), intercept_(intercept) {
    weight_ = 0.021 / (0.021 + s.medium.wave_number_per_m * s.path.irregularity_m /
                                   std::max(10e3, s.smooth_horizons_m));
  }

  double At(double d) const {
    const PathGeometry& p = s_.path;
    const double wn = s_.medium.wave_number_per_m;
    const double deviation = HeightDeviation(RoughnessAt(p.irregularity_m, d));
    const double heights = p.effective_height_m[0] + p.effective_height_m[1];
    const double sin_grazing = heights / std::sqrt(d * d + heights * heights);
    std::complex<double> reflection = (sin_grazing - s_.medium.ground_impedance) /
                                      (sin_grazing + s_.medium.ground_impedance) *
                                      std::exp(-std::min(10.0, wn * deviation * sin_grazing));
    const double magnitude_squared = std::norm(reflection);
    if (magnitude_squared < 0.25 || magnitude_squared < sin_grazing) {
      reflection *= std::sqrt(sin_grazing / magnitude_squared);
    }
    const double extended = slope_ * d + intercept_;
    double phase = wn * p.effective_height_m[0] * p.effective_height_m[1] * 2.0 / d;
    if (phase > 1.57) phase = 3.14 - 2.4649 / phase;
    const double two_ray =
        -4.343 *
        std::log(std::norm(std::complex<double>(std::cos(phase), -std::sin(phase)) + reflection));
    return (two_ray - extended) * weight_ + extended;
  }

 private:
  const Shared& s_;
  double slope_;
  double intercept_;
  double weight_ = 0.0;
};

}  // namespace

Attenuation ReferenceAttenuation(const PathGeometry& path, const Medium& medium) {
  Attenuation out;
  const double gme = medium.earth_curvature_per_m;
  const double wn = medium.wave_number_per_m;
  Shared s{path, medium, {}, 0.0, 0.0, 0.0};
  for (int j = 0; j < 2; ++j)
    s.smooth_horizon_m[j] = std::sqrt(2.0 * path.effective_height_m[j] / gme);
  s.smooth_horizons_m = s.smooth_horizon_m[0] + s.smooth_horizon_m[1];
  s.terrain_horizons_m = path.horizon_distance_m[0] + path.horizon_distance_m[1];
  s.total_angle_rad =
      std::max(path.horizon_angle_rad[0] + path.horizon_angle_rad[1], -s.terrain_horizons_m * gme);
  out.smooth_horizons_m = s.smooth_horizons_m;
  out.terrain_horizons_m = s.terrain_horizons_m;

  const unsigned angle_bits[2] = {kWarnHorizonAngleA, kWarnHorizonAngleB};
  const unsigned distance_bits[2] = {kWarnHorizonDistanceA, kWarnHorizonDistanceB};
  for (int j = 0; j < 2; ++j) {
    if (std::abs(path.horizon_angle_rad[j]) > 200e-3) out.warnings |= angle_bits[j];
    if (path.horizon_distance_m[j] < 0.1 * s.smooth_horizon_m[j] ||
        path.horizon_distance_m[j] > 3.0 * s.smooth_horizon_m[j]) {
      out.warnings |= distance_bits[j];
    }
  }
  const double shortest_m =
      std::abs(path.effective_height_m[0] - path.effective_height_m[1]) / 200e-3;
  const double d = path.distance_m;
  if (d > 1000e3) out.warnings |= kWarnDistanceLong;
  if (d < shortest_m) out.warnings |= kWarnDistanceShort;

  // The diffraction line through two distances past the horizons.
  const Diffraction diffraction(s);
  const double xae = std::pow(wn * gme * gme, -kThird);
  const double d3 = std::max(s.smooth_horizons_m, 1.3787 * xae + s.terrain_horizons_m);
  const double d4 = d3 + 2.7574 * xae;
  const double a3 = diffraction.At(d3);
  const double a4 = diffraction.At(d4);
  const double emd = (a4 - a3) / (d4 - d3);
  const double aed = a3 - emd * d3;

  double reference = 0.0;
  if (d < s.smooth_horizons_m) {
    // Line of sight: a curve A = ael + k1 d + k2 ln d through the two-ray values and the
    // diffraction line at the smooth horizons.
    const LineOfSight line_of_sight(s, emd, aed);
    const double d2 = s.smooth_horizons_m;
    const double a2 = aed + d2 * emd;
    double d0 = 1.908 * wn * path.effective_height_m[0] * path.effective_height_m[1];
    double d1;
    if (aed >= 0.0) {
      d0 = std::min(d0, 0.5 * s.terrain_horizons_m);
      d1 = d0 + 0.25 * (s.terrain_horizons_m - d0);
    } else {
      d1 = std::max(-aed / emd, 0.25 * s.terrain_horizons_m);
    }
    const double a1 = line_of_sight.At(d1);
    double k1 = 0.0;
    double k2 = 0.0;
    bool fitted = false;
    if (d0 < d1) {
      const double a0 = line_of_sight.At(d0);
      const double q = std::log(d2 / d0);
      k2 = std::max(0.0, ((d2 - d0) * (a1 - a0) - (d1 - d0) * (a2 - a0)) /
                             ((d2 - d0) * std::log(d1 / d0) - (d1 - d0) * q));
      fitted = aed >= 0.0 || k2 > 0.0;
      if (fitted) {
        k1 = (a2 - a0 - k2 * q) / (d2 - d0);
        if (k1 < 0.0) {
          k1 = 0.0;
          k2 = PositiveDifference(a2, a0) / q;
          if (k2 == 0.0) k1 = emd;
        }
      }
    }
    if (!fitted) {
      k1 = PositiveDifference(a2, a1) / (d2 - d1);
      k2 = 0.0;
      if (k1 == 0.0) k1 = emd;
    }
    const double ael = a2 - k1 * d2 - k2 * std::log(d2);
    reference = ael + k1 * d + k2 * std::log(d);
    out.crossover_m = s.smooth_horizons_m;
  } else {
    // Beyond the horizons: the diffraction line up to where the scatter line, through two
    // distances 200 km apart, crosses it.
    Scatter scatter(s);
    const double d5 = s.terrain_horizons_m + 200e3;
    const double d6 = d5 + 200e3;
    const double a6 = scatter.At(d6);
    const double a5 = scatter.At(d5);
    double ems = emd;
    double aes = aed;
    double dx = 10e6;
    if (a5 < 1000.0) {
      ems = (a6 - a5) / 200e3;
      dx = std::max({s.smooth_horizons_m, s.terrain_horizons_m + 0.3 * xae * std::log(47.7 * wn),
                     (a5 - aed - ems * d5) / (emd - ems)});
      aes = (emd - ems) * dx + aed;
    }
    reference = d > dx ? aes + ems * d : aed + emd * d;
    out.crossover_m = dx;
  }
  out.reference_dB = std::max(reference, 0.0);
  return out;
}

}  // namespace brelix::itm::parts
