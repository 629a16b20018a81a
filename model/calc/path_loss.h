// The path-loss model of a radio path: free-space (line of sight) loss, troposcatter loss and the
// signal received for 1 W sent, from the distance, the frequency and the antenna gains.
#pragma once

#include <optional>

#include "base/real80/real80.h"
#include "model/calc/earth.h"
#include "model/calc/text.h"

namespace brelix::calc {

// The losses of a path, 64-bit. A loss is empty where it was not computed; `*_valid` says whether
// a computed one lies inside the model's validity.
struct PathLossResult {
  // Line of sight: 20 log10(f) + 32.442 + 20 log10(d), computed for d > 0 and f > 0; valid
  // beyond the minimum Rayleigh distance of the larger antenna (loss - 2 * larger gain > 13.2).
  std::optional<double> line_of_sight_dB;
  bool line_of_sight_valid = false;
  // Troposcatter: computed (and then valid) for 49.9999 km <= d <= 1200 km, from the scatter
  // angle d / 200 + 2 degrees and the beam widths of the two antennas (theta^2 = 26900 / G).
  std::optional<double> tropo_scatter_dB;
  // Received for 1 W (30 dBm) sent over the troposcatter path with both gains: computed (and
  // valid) when the troposcatter loss is and the line-of-sight loss is valid.
  std::optional<double> received_dBm;
};

// The model at distance_km (64-bit) for frequency_MHz and the gains in dBi. Without a positive
// distance or frequency nothing is computed. The Menu's ranges: 30 to 100000 MHz, gains 6 to 60
// dBi, distances 0.001 to 20020 km; values outside them are computed all the same.
PathLossResult PathLossAtDistance_km(double distance_km, double frequency_MHz, double gain_a_dBi,
                                     double gain_b_dBi);

// The path as the Menu computes it, from a central angle (80-bit radians): the distance in the
// unit shown and in km, both rounded to 64 bits from 80, and the losses at the km distance.
struct PathLossAtAngle {
  double distance;     // in the unit asked for
  double distance_km;  // the central angle times the radius in km
  PathLossResult loss;
};
PathLossAtAngle PathLossAtCentralAngle(const Real80& central_angle_rad, DistanceUnit unit,
                                       double frequency_MHz, double gain_a_dBi, double gain_b_dBi);

// The distance of a central angle in the unit shown, rounded to 64 bits from 80.
double DistanceOfCentralAngle(const Real80& central_angle_rad, DistanceUnit unit);

// The texts of the model's values: a distance with 4 significant digits ("318.63"), a value
// (frequency, gain, loss, signal) with 3 (" 432.0", "138.4"), right-aligned in six characters;
// a result shows "  N/A " when it is empty or not valid.
Text DistanceText(double distance);
Text ValueText(double value);
Text ResultText(const std::optional<double>& value, bool valid);

}  // namespace brelix::calc
