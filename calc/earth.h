// The spherical Earth of the calculations: its radius in each distance unit.
#pragma once

#include <array>
#include <cstddef>

namespace brelix::calc {

// The units a distance is given or shown in.
enum class DistanceUnit { kKilometres = 0, kStatuteMiles = 1, kNauticalMiles = 2 };

// The radius of the sphere, 80-bit, in km, statute miles and nautical miles, by DistanceUnit.
inline constexpr std::array<long double, 3> kEarthRadius = {6372.5737412L, 3959.733742L,
                                                            3440.914547L};
inline constexpr long double kEarthRadius_km = kEarthRadius[0];

constexpr long double EarthRadius(DistanceUnit unit) {
  return kEarthRadius[static_cast<std::size_t>(unit)];
}

}  // namespace brelix::calc
