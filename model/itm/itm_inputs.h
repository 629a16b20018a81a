// What the Irregular Terrain Model takes beside the terrain: the stations' antennas, the radio
// wave, the ground, the atmosphere and the kind of statistics asked for.
#pragma once

namespace brelix::itm {

enum class Polarization { horizontal = 0, vertical = 1 };

// The seven radio climates, numbered as ITM's users know them (1 to 7).
enum class Climate {
  equatorial = 1,
  continental_subtropical = 2,
  maritime_subtropical = 3,
  desert = 4,
  continental_temperate = 5,
  maritime_temperate_over_land = 6,
  maritime_temperate_over_sea = 7,
};

// How time, location and situation variability are combined (ITM's mdvar 0 to 3); the two
// switches take location or situation variability out (mdvar + 10, + 20).
enum class VariabilityMode { single_message = 0, accidental = 1, mobile = 2, broadcast = 3 };
struct Variability {
  VariabilityMode mode = VariabilityMode::accidental;
  bool without_location = false;
  bool without_situation = false;
};
// ITM's number for a variability: mode + 10 without location + 20 without situation.
int MdvarOf(const Variability& variability);

// The fractions asked for, in percent, each strictly between 0 and 100: the loss not exceeded
// for this much of the time, of the locations and of the situations.
struct Percentages {
  double time = 50.0;
  double location = 50.0;
  double situation = 50.0;
};

struct PathInputs {
  double height_a_m = 10.0;  // antenna heights above the ground, 0.5 to 3000 m
  double height_b_m = 10.0;
  double frequency_MHz = 432.0;  // 20 to 20000 MHz
  Polarization polarization = Polarization::vertical;
  double permittivity = 15.0;           // relative, at least 1
  double conductivity_S_per_m = 0.005;  // above 0
  double refractivity_N0 = 301.0;       // at sea level, 250 to 400 N-units
  Climate climate = Climate::continental_temperate;
  Variability variability;
  Percentages percentages;
};

// The ground constants ITM's users name (permittivity, conductivity in S/m).
struct GroundConstants {
  double permittivity;
  double conductivity_S_per_m;
};
inline constexpr GroundConstants kAverageGround{15.0, 0.005};
inline constexpr GroundConstants kPoorGround{4.0, 0.001};
inline constexpr GroundConstants kGoodGround{25.0, 0.020};
inline constexpr GroundConstants kFreshWater{81.0, 0.010};
inline constexpr GroundConstants kSeaWater{81.0, 5.0};

}  // namespace brelix::itm
