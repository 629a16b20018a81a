// The point-to-point prediction: the inputs checked against the model's ranges, the medium, the
// terrain's figures, the reference attenuation and the variability, and the path's mode.
#include "model/itm/point_to_point.h"

#include <cmath>
#include <complex>
#include <cstdio>

#include "model/itm/model_parts.h"

namespace brelix::itm {

namespace {

// Predicts the loss of a radio path over a terrain profile, or refuses with a reason. The inputs
// are checked first; then the profile's mean height gives the medium, the medium's curvature gives
// the path's geometry, both give the reference attenuation, and the percentages asked for turn
// that into the final one. Warnings gather in one set of bits along the way and do not stop the
// prediction. A refusal comes from the first bad input or, at the end, from a loss that is not
// finite.
std::string Format(const char* format, double value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Both limits count as inside. A NaN fails the comparisons, so a caller that tests !Within refuses
// it as well.
bool Within(double value, double low, double high) {
  return value >= low && value <= high;
}

// The first input outside what the model takes, or nothing.
std::string RefusalOf(const TerrainProfile& profile, const PathInputs& in) {
  if (profile.heights_m.size() < 2) return "the profile has fewer than 2 points";
  if (!std::isfinite(profile.spacing_m) || profile.spacing_m <= 0.0) {
    return "the profile's spacing is not a positive number of metres";
  }
  for (double h : profile.heights_m) {
    if (!std::isfinite(h) || !Within(h, -500.0, 9000.0)) {
      return Format("a height of the profile (%g m) is outside -500 to 9000 m", h);
    }
  }
  if (!Within(in.height_a_m, 0.5, 3000.0)) {
    return Format("antenna height A %g m outside 0.5 to 3000 m", in.height_a_m);
  }
  if (!Within(in.height_b_m, 0.5, 3000.0)) {
    return Format("antenna height B %g m outside 0.5 to 3000 m", in.height_b_m);
  }
  if (!Within(in.frequency_MHz, 20.0, 20000.0)) {
    return Format("frequency %g MHz outside ITM's 20 MHz to 20 GHz", in.frequency_MHz);
  }
  // Written as a negation so that a NaN is refused too; permittivity < 1.0 would let it pass.
  if (!(in.permittivity >= 1.0)) return Format("permittivity %g below 1", in.permittivity);
  if (!(in.conductivity_S_per_m > 0.0) || !std::isfinite(in.conductivity_S_per_m)) {
    return Format("conductivity %g S/m not above 0", in.conductivity_S_per_m);
  }
  if (!Within(in.refractivity_N0, 250.0, 400.0)) {
    return Format("refractivity %g N-units outside 250 to 400", in.refractivity_N0);
  }
  // An enum can hold a cast number that none of its names has, so the value itself is checked.
  const int climate = static_cast<int>(in.climate);
  if (climate < 1 || climate > 7) return "no such radio climate";
  const int mode = static_cast<int>(in.variability.mode);
  if (mode < 0 || mode > 3) return "no such variability mode";
  const Percentages& p = in.percentages;
  for (double percent : {p.time, p.location, p.situation}) {
    // At 0 or 100 percent the normal deviate has no finite value, so both ends are refused, and a
    // NaN with them.
    if (!(percent > 0.0 && percent < 100.0)) {
      return Format("percentage %g not strictly between 0 and 100", percent);
    }
  }
  const double distance = profile.Distance_m();
  if (!Within(distance, 1e3, 2000e3)) {
    return Format("path of %g km outside ITM's 1 to 2000 km", distance / 1e3);
  }
  return {};
}

}  // namespace

// The units digit is the mode and the tens digit the switches: broadcast without situation
// variability gives 3 + 20 = 23, and with both switches set 33.
int MdvarOf(const Variability& variability) {
  return static_cast<int>(variability.mode) + (variability.without_location ? 10 : 0) +
         (variability.without_situation ? 20 : 0);
}

namespace parts {

Medium MediumOf(double frequency_MHz, double mean_ground_m, double refractivity_N0,
                Polarization polarization, double permittivity, double conductivity_S_per_m) {
  Medium m;
  m.wave_number_per_m = frequency_MHz / 47.7;
  // Refractivity falls with the ground's height: 301 N-units at sea level become about 272 over a
  // mean height of 946 m, where the exponent is -0.1.
  m.surface_refractivity = refractivity_N0 * std::exp(-mean_ground_m / 9460.0);
  // With 301 N-units at the surface the bracket is about 0.75, so the curvature is about 118e-9
  // per metre, an Earth of some 8490 km radius instead of 6370 km.
  m.earth_curvature_per_m = 157e-9 * (1.0 - 0.04665 * std::exp(m.surface_refractivity / 179.3));
  const std::complex<double> relative(permittivity,
                                      376.62 * conductivity_S_per_m / m.wave_number_per_m);
  m.ground_impedance = std::sqrt(relative - 1.0);
  // Only vertical polarization divides by the complex permittivity; horizontal keeps the plain
  // root.
  if (polarization == Polarization::vertical) m.ground_impedance /= relative;
  return m;
}

}  // namespace parts

std::variant<Prediction, Refusal> PredictPointToPoint(const TerrainProfile& profile,
                                                      const PathInputs& in) {
  // Has to come before the parts: the logarithms of frequency and distance below rely on the
  // positive values it guarantees.
  if (std::string reason = RefusalOf(profile, in); !reason.empty()) return Refusal{reason};
  const std::span<const double> heights = profile.heights_m;
  const parts::Medium medium =
      parts::MediumOf(in.frequency_MHz, parts::MeanMiddleHeight_m(heights), in.refractivity_N0,
                      in.polarization, in.permittivity, in.conductivity_S_per_m);
  const parts::PathGeometry path = parts::AnalyseTerrain(
      heights, profile.spacing_m, in.height_a_m, in.height_b_m, medium.earth_curvature_per_m);
  const parts::Attenuation reference = parts::ReferenceAttenuation(path, medium);

  Prediction out;
  out.warnings = reference.warnings;
  // These ranges are narrower than those that refuse: an antenna at 0.7 m is accepted, but with a
  // warning.
  if (!Within(in.height_a_m, 1.0, 1000.0)) out.warnings |= kWarnHeightA;
  if (!Within(in.height_b_m, 1.0, 1000.0)) out.warnings |= kWarnHeightB;
  // The limits are wave numbers, about 40 MHz and 10 GHz: 30 MHz gives 30 / 47.7 = 0.63 and warns.
  if (!Within(medium.wave_number_per_m, 0.838, 210.0)) out.warnings |= kWarnFrequency;
  if (!Within(medium.surface_refractivity, 250.0, 400.0)) out.warnings |= kWarnSurfaceRefractivity;
  if (!Within(medium.earth_curvature_per_m, 75e-9, 250e-9)) out.warnings |= kWarnEarthCurvature;
  if (medium.ground_impedance.real() <= std::abs(medium.ground_impedance.imag())) {
    out.warnings |= kWarnGroundImpedance;
  }
  // Takes out.warnings by reference, so the assignment from reference.warnings must stay ahead of
  // this call or it would wipe any bits added here.
  const double attenuation =
      parts::AttenuationWithVariability(reference.reference_dB, path, medium, in.climate,
                                        in.variability, in.percentages, out.warnings);
  out.distance_m = path.distance_m;
  // Frequency in MHz and distance in km: 100 MHz over 10 km gives 32.45 + 40 + 20 = 92.45 dB.
  out.free_space_loss_dB =
      32.45 + 20.0 * std::log10(in.frequency_MHz) + 20.0 * std::log10(path.distance_m / 1000.0);
  out.basic_loss_dB = out.free_space_loss_dB + attenuation;
  out.reference_attenuation_dB = reference.reference_dB;
  for (int j = 0; j < 2; ++j) {
    out.horizon_angle_rad[j] = path.horizon_angle_rad[j];
    out.horizon_distance_m[j] = path.horizon_distance_m[j];
    out.effective_height_m[j] = path.effective_height_m[j];
  }
  out.surface_refractivity_Ns = medium.surface_refractivity;
  out.terrain_irregularity_m = path.irregularity_m;
  out.crossover_distance_m = reference.crossover_m;
  // The mode by the horizons the terrain gives (to the metre), the dominant loss by the
  // distances where the model's lines meet.
  const double past_horizons = std::trunc(path.distance_m - reference.terrain_horizons_m);
  // The fraction was cut towards zero, so 0.6 m short of the horizons gives -0, which is not below
  // 0 and counts as a single horizon; 1.2 m short gives -1, line of sight.
  if (past_horizons < 0.0) {
    out.mode = PathMode::line_of_sight;
    out.dominant = Dominant::none;
  } else {
    out.mode = past_horizons == 0.0 ? PathMode::single_horizon : PathMode::double_horizon;
    // Either distance is enough, so diffraction dominates up to the larger of the two and
    // troposcatter only beyond both.
    out.dominant =
        path.distance_m <= reference.smooth_horizons_m || path.distance_m <= reference.crossover_m
            ? Dominant::diffraction
            : Dominant::troposcatter;
  }
  // Terrain far outside the model's ranges (a cliff of kilometres a few steps from an end) can
  // leave it without a number: refused with what it warned of, never a loss of NaN.
  if (!std::isfinite(out.basic_loss_dB)) {
    std::string warned;
    for (const char c : WarningTexts(out.warnings)) warned += c == '\n' ? "; " : std::string(1, c);
    // Each text ends in a line feed, turned into "; " above, so the last two characters are a
    // separator with nothing after it.
    if (!warned.empty()) warned.resize(warned.size() - 2);
    return Refusal{"the model finds no loss over this terrain" +
                   (warned.empty() ? std::string() : " (" + warned + ")")};
  }
  return out;
}

// Dominant::none adds nothing, which leaves a line-of-sight path with its mode alone.
std::string ModeText(PathMode mode, Dominant dominant) {
  std::string text = mode == PathMode::line_of_sight    ? "line of sight"
                     : mode == PathMode::single_horizon ? "single horizon"
                                                        : "double horizon";
  if (dominant == Dominant::diffraction) text += ", diffraction dominant";
  if (dominant == Dominant::troposcatter) text += ", troposcatter dominant";
  return text;
}

std::string WarningTexts(unsigned warnings) {
  // The position in the table is the bit's number, so the order must follow the warning bits: a
  // value of 5, bits 0 and 2, gives the texts for antenna A and the frequency.
  static constexpr const char* kTexts[] = {
      "antenna A below 1 m or above 1000 m",
      "antenna B below 1 m or above 1000 m",
      "frequency outside 40 MHz to 10 GHz",
      "path longer than 1000 km",
      "path shorter than the antennas' height difference suits",
      "horizon angle at A steeper than 200 mrad",
      "horizon angle at B steeper than 200 mrad",
      "horizon at A unlike the smooth Earth's (under a tenth or over three times)",
      "horizon at B unlike the smooth Earth's (under a tenth or over three times)",
      "surface refractivity outside 250 to 400 N-units",
      "effective Earth curvature outside its range",
      "ground impedance outside its range",
      "a percentage beyond 3.1 standard deviations",
  };
  std::string text;
  // Bits past the end of the table are skipped without a text.
  for (unsigned bit = 0; bit < std::size(kTexts); ++bit) {
    if (warnings & (1u << bit)) {
      text += kTexts[bit];
      text += '\n';
    }
  }
  return text;
}

}  // namespace brelix::itm
