// The Menu's numbers for the command line: the one place where the commands reach the Menu's
// arithmetic, so that a command gives what the Menu shows for the same stations and inputs. A
// path is the Menu itself (menu::Menu) filled by the commits of typed keys and read back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/real80/real80.h"
#include "model/calc/earth.h"
#include "model/calc/position.h"
#include "model/calc/text.h"
#include "model/menu/menu_state.h"

namespace brelix::commands {

// A position in degrees, 80-bit, north and east positive (calc/position.h).
using calc::Position;

// The distance units: km, statute miles, nautical miles.
using calc::DistanceUnit;

// What the path-loss rows take: the Menu's defaults unless given.
struct PathInputs {
  double frequency_MHz = menu::kDefaultFrequency_MHz;
  double gain_a_dBi = menu::kDefaultGain_dBi;
  double gain_b_dBi = menu::kDefaultGain_dBi;
  DistanceUnit unit = DistanceUnit::kKilometres;
};

// The Menu's value column, rows 9 to 22, twelve cells each (columns 44 to 55), by these names.
inline constexpr std::array<std::string_view, 14> kMenuCellNames = {
    "latitude_a", "longitude_a", "locator_a",  "latitude_b", "longitude_b",
    "locator_b",  "distance",    "azimuth",    "frequency",  "gain_a",
    "gain_b",     "los_loss",    "tropo_loss", "rx_signal"};
using MenuCells = std::array<calc::Text, 14>;

// The three results of the path-loss model, empty where the Menu shows "  N/A ".
struct PathLossFigures {
  std::optional<double> line_of_sight_dB;
  std::optional<double> tropo_scatter_dB;
  std::optional<double> received_dBm;
};

// A path as the Menu computes it for two stations. Without a direction (coincident or
// antipodal stations, where the Menu shows " *******  ") the Menu's numbers are empty; the arcs
// are then calc::UndirectedArcBetween's, 0 or pi.
struct MenuPath {
  Position a, b;                     // as the Menu holds them
  std::string locator_a, locator_b;  // six characters, as the Menu encodes them
  bool has_direction = false;
  bool antipodal = false;          // without a direction: antipodal, not coincident
  Real80 azimuth_deg = 0;          // A to B, [0, 360]
  Real80 reverse_azimuth_deg = 0;  // B to A by the same arithmetic; there is one where A to B is
  Real80 central_angle_rad = 0;
  Real80 long_path_central_angle_rad = 0;  // 2 pi less the central angle
  Real80 long_path_azimuth_deg = 0;        // the azimuth plus 180, [180, 540]; 0 without one
  double distance = 0;                     // in the unit asked for
  double distance_km = 0;
  PathLossFigures losses;
  MenuCells cells;
};

// The path from a to b with the inputs.
MenuPath MenuPathBetween(const Position& a, const Position& b, const PathInputs& inputs);

// Station B placed from a as the Menu's distance commit places it (the azimuth in degrees, the
// distance in inputs.unit), then the path as the Menu shows it afterwards.
enum class DestinationFailure { kDistanceOutOfRange, kOnPole };
struct MenuDestinationResult {
  std::optional<MenuPath> path;
  DestinationFailure failure = DestinationFailure::kOnPole;
};
MenuDestinationResult MenuDestination(const Position& a, Real80 azimuth_deg, Real80 distance,
                                      const PathInputs& inputs);

// The path-loss model at a distance in km given from elsewhere (a geodesic), with the texts of
// its three rows (12 cells each).
struct MenuLossRows {
  PathLossFigures figures;
  std::array<calc::Text, 3> texts;
};
MenuLossRows MenuPathLossAt_km(double distance_km, const PathInputs& inputs);

// Texts in the Menu's own forms, 12 cells: an azimuth (as row 16 shows it) and the distance of
// a central angle in a unit (as row 15 shows it, with its unit label).
calc::Text MenuAzimuthText(Real80 azimuth_deg);
calc::Text MenuDistanceText(Real80 central_angle_rad, DistanceUnit unit);

// The radius of the Menu's sphere in a unit.
Real80 MenuEarthRadius(DistanceUnit unit = DistanceUnit::kKilometres);

// The six-character locator the Menu encodes for a position.
std::string MenuLocatorOf(const Position& p);

// Readers with the Menu's own rules:
// degrees, minutes and seconds as the azimuth row reads them (unsigned degrees; empty when the
// Menu refuses the text: a fourth digit in a group, minutes or seconds above 59);
std::optional<Real80> MenuDegreesOfText(std::string_view text);
// a decimal number as the number rows read it;
std::optional<Real80> MenuDecimalNumber(std::string_view text);
// the limits of the frequency and gain rows, the Menu's own (menu::FieldMin, FieldMax), strict
// as its commit tests them, and the words that give them in a message: "above 29.99 and below
// 100000.1" from LimitsPhrase(MenuFrequencyLimits_MHz(), "above", "below");
struct NumberLimits {
  double above, below;
};
NumberLimits MenuFrequencyLimits_MHz();
NumberLimits MenuGainLimits_dBi();
std::string LimitsPhrase(const NumberLimits& limits, std::string_view more, std::string_view less);
bool MenuAcceptsFrequency(double frequency_MHz);
// the frequencies below the Menu's, down to 160 m, for which the commands give the path and no
// losses: the Menu's path-loss models are for 30 MHz and above.
inline constexpr double kLowestCommandFrequency_MHz = 1.8;
bool BelowMenuFrequencies(double frequency_MHz);
bool MenuAcceptsGain(double gain_dBi);
// the distances a typed distance may have, in the unit (for messages).
struct DistanceRange {
  double smallest, largest;
};
DistanceRange MenuDistanceRange(DistanceUnit unit);
// the Menu's unit label of a unit (" km   ", " miles", " nt.ml").
std::string_view MenuUnitLabel(DistanceUnit unit);

}  // namespace brelix::commands
