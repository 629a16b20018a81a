// The spherical Earth of the calculations: its radius in each distance unit.
#pragma once

#include <array>
#include <cstddef>

#include "base/real80/real80.h"

namespace brelix::calc {

// The units a distance is given or shown in.
enum class DistanceUnit { kKilometres = 0, kStatuteMiles = 1, kNauticalMiles = 2 };

// The radius of the sphere, 80-bit, in km, statute miles and nautical miles, by DistanceUnit.
inline constexpr std::array<Real80, 3> kEarthRadius = {6372.5737412_r80, 3959.733742_r80,
                                                       3440.914547_r80};
inline constexpr Real80 kEarthRadius_km = kEarthRadius[0];

constexpr Real80 EarthRadius(DistanceUnit unit) {
  return kEarthRadius[static_cast<std::size_t>(unit)];
}

}  // namespace brelix::calc
