// The Menu's numbers for the command line: a fresh menu::Menu is filled by the commits that the
// typed keys make (entry/menu_calc), and the numbers and texts are read from its rows, so that
// the order of the calculation is the Menu's own and written nowhere else.
#include "commands/common/menu_numbers.h"

#include <cstdint>

#include "commands/common/shortest_number.h"
#include "model/calc/angle_text.h"
#include "model/calc/great_circle.h"
#include "model/calc/locator.h"
#include "model/calc/path_loss.h"
#include "model/entry/coord_parse.h"
#include "model/entry/decimal_number.h"
#include "model/entry/menu_calc.h"
#include "model/entry/value_cells.h"
#include "model/menu/menu_state.h"

namespace brelix::commands {
namespace {

using menu::Row;

// A fresh Menu with the path inputs in the slots that the commits of rows 17..19 fill.
menu::Menu MenuWith(const PathInputs& inputs) {
  menu::Menu m;
  m.DistanceUnit = static_cast<std::int16_t>(inputs.unit);
  m.FieldValue[Row::kFrequency] = inputs.frequency_MHz;
  m.FieldValue[Row::kGainA] = inputs.gain_a_dBi;
  m.FieldValue[Row::kGainB] = inputs.gain_b_dBi;
  return m;
}

std::string LocatorOf(const menu::Menu& m, Row locator_row) {
  return std::string(
      m.RowText[locator_row].view().substr(entry::kLocatorFirstChar, entry::kLocatorChars));
}

// The three results the Menu shows a number for; the others are empty.
PathLossFigures LossesOf(const menu::Menu& m) {
  auto figure = [&m](Row row) {
    return m.ResultValid[row] ? std::optional<double>(m.FieldValue[row]) : std::nullopt;
  };
  return {figure(Row::kLineOfSight), figure(Row::kTropoScatter), figure(Row::kReceived)};
}

// The path as the Menu shows it once recalculated; `arc` is what the recalculation gave.
MenuPath PathOf(const menu::Menu& m, const std::optional<calc::GreatCircleArc>& arc,
                const Position& a, const Position& b) {
  MenuPath path;
  path.a = a;
  path.b = b;
  path.locator_a = LocatorOf(m, Row::kLocatorA);
  path.locator_b = LocatorOf(m, Row::kLocatorB);
  for (std::size_t i = 0; i < path.cells.size(); ++i) {
    entry::WriteValueCells(m, Row::kLatitudeA + static_cast<int>(i), path.cells[i]);
  }
  if (!arc) {
    const calc::UndirectedArc undirected = calc::UndirectedArcBetween(a, b);
    path.antipodal = undirected.antipodal;
    path.central_angle_rad = undirected.central_angle_rad;
    path.long_path_central_angle_rad = calc::LongPathCentralAngle_rad(path.central_angle_rad);
    return path;
  }
  path.has_direction = true;
  path.azimuth_deg = m.WorkValue;  // the recalculation leaves the azimuth it showed there
  path.central_angle_rad = m.CentralAngle;
  path.distance = m.FieldValue[Row::kDistance];
  path.distance_km = m.FieldValue[menu::kDistanceKmSlot];
  path.losses = LossesOf(m);
  // B to A, which the Menu does not show: the arc with the stations it holds swapped.
  path.reverse_azimuth_deg = arc->reverse_azimuth_deg;
  path.long_path_central_angle_rad = calc::LongPathCentralAngle_rad(path.central_angle_rad);
  path.long_path_azimuth_deg = calc::LongPathAzimuth_deg(path.azimuth_deg);
  return path;
}

// Below the Menu's frequencies the losses are none, and the "menu" texts of the frequency and
// the loss rows empty: the Menu would not take the frequency.
void LeaveOutLosses(const PathInputs& inputs, MenuPath& path) {
  if (!BelowMenuFrequencies(inputs.frequency_MHz)) return;
  path.losses = {};
  for (const Row row : {Row::kFrequency, Row::kLineOfSight, Row::kTropoScatter, Row::kReceived}) {
    path.cells[static_cast<std::size_t>(row - Row::kLatitudeA)] = calc::Text();
  }
}

}  // namespace

MenuPath MenuPathBetween(const Position& a, const Position& b, const PathInputs& inputs) {
  menu::Menu m = MenuWith(inputs);
  entry::CommitStation(m, Row::kLatitudeA, a);
  entry::CommitStation(m, Row::kLatitudeB, b);
  MenuPath path = PathOf(m, entry::Recalculate(m), a, b);
  LeaveOutLosses(inputs, path);
  return path;
}

MenuDestinationResult MenuDestination(const Position& a, Real80 azimuth_deg, Real80 distance,
                                      const PathInputs& inputs) {
  MenuDestinationResult result;
  menu::Menu m = MenuWith(inputs);
  entry::CommitStation(m, Row::kLatitudeA, a);
  // The azimuth as its row's commit keeps it, then the distance's commit along it.
  m.EnteredAzimuth = azimuth_deg;
  m.MenuRow = Row::kDistance;
  m.WorkValue = distance;
  if (!entry::CommitDistance(m)) {
    result.failure = calc::CentralAngleOfDistance(distance, inputs.unit)
                         ? DestinationFailure::kOnPole
                         : DestinationFailure::kDistanceOutOfRange;
    return result;
  }
  // B in degrees, as the commit placed it (the Menu keeps its radians only).
  const auto b =
      calc::DestinationFrom(m.StationCoord[Row::kLatitudeA], m.StationCoord[Row::kLongitudeA],
                            m.EnteredAzimuth, m.CentralAngle);
  if (!b) return result;  // not met: the commit has just placed B from the same numbers
  const auto arc = entry::Recalculate(m);  // the repaint that follows the commit
  result.path = PathOf(m, arc, a, *b);
  LeaveOutLosses(inputs, *result.path);
  return result;
}

MenuLossRows MenuPathLossAt_km(double distance_km, const PathInputs& inputs) {
  if (BelowMenuFrequencies(inputs.frequency_MHz)) return {};
  menu::Menu m = MenuWith(inputs);
  m.DistanceUnit = static_cast<std::int16_t>(DistanceUnit::kKilometres);
  entry::ShowPathLoss(m, {distance_km, distance_km,
                          calc::PathLossAtDistance_km(distance_km, inputs.frequency_MHz,
                                                      inputs.gain_a_dBi, inputs.gain_b_dBi)});
  MenuLossRows rows;
  rows.figures = LossesOf(m);
  rows.texts = {entry::ValueCells(m, Row::kLineOfSight), entry::ValueCells(m, Row::kTropoScatter),
                entry::ValueCells(m, Row::kReceived)};
  return rows;
}

calc::Text MenuAzimuthText(Real80 azimuth_deg) {
  return entry::ValueCells(calc::AngleText(azimuth_deg, calc::AngleKind::kPlain), Row::kAzimuth, 0);
}

calc::Text MenuDistanceText(Real80 central_angle_rad, DistanceUnit unit) {
  return entry::ValueCells(
      calc::DistanceText(calc::DistanceOfCentralAngle(central_angle_rad, unit)), Row::kDistance,
      static_cast<std::int16_t>(unit));
}

Real80 MenuEarthRadius(DistanceUnit unit) {
  return calc::EarthRadius(unit);
}

std::string MenuLocatorOf(const Position& p) {
  menu::Menu m;
  entry::CommitStation(m, Row::kLatitudeB, p);
  return LocatorOf(m, Row::kLocatorB);
}

std::optional<Real80> MenuDegreesOfText(std::string_view text) {
  if (text.size() > menu::EditBufferType::kCapacity) return std::nullopt;
  menu::Menu menu;
  menu.MenuRow = Row::kAzimuth;  // the row that reads the number alone, without sign or limit
  menu.EditBuffer = text;
  entry::ParseCoordinates(menu);
  if (menu.ParseError) return std::nullopt;
  return menu.WorkValue;
}

std::optional<Real80> MenuDecimalNumber(std::string_view text) {
  return entry::ReadDecimalNumber(text);
}

namespace {

NumberLimits LimitsOfRow(Row row) {
  return {menu::FieldMin[row], menu::FieldMax[row]};
}

bool Within(const NumberLimits& limits, double value) {
  return value > limits.above && value < limits.below;
}

std::string ShortestString(double x) {
  char text[kShortestTextRoom];
  return std::string(text, ShortestText(x, text));
}

}  // namespace

NumberLimits MenuFrequencyLimits_MHz() {
  return LimitsOfRow(Row::kFrequency);
}

NumberLimits MenuGainLimits_dBi() {
  static_assert(menu::FieldMin[Row::kGainA] == menu::FieldMin[Row::kGainB] &&
                menu::FieldMax[Row::kGainA] == menu::FieldMax[Row::kGainB]);
  return LimitsOfRow(Row::kGainA);
}

std::string LimitsPhrase(const NumberLimits& limits, std::string_view more, std::string_view less) {
  std::string phrase(more);
  phrase += ' ';
  phrase += ShortestString(limits.above);
  phrase += " and ";
  phrase += less;
  phrase += ' ';
  phrase += ShortestString(limits.below);
  return phrase;
}

bool MenuAcceptsFrequency(double frequency_MHz) {
  return Within(MenuFrequencyLimits_MHz(), frequency_MHz);
}

bool BelowMenuFrequencies(double frequency_MHz) {
  return frequency_MHz >= kLowestCommandFrequency_MHz &&
         frequency_MHz <= MenuFrequencyLimits_MHz().above;
}

bool MenuAcceptsGain(double gain_dBi) {
  return Within(MenuGainLimits_dBi(), gain_dBi);
}

DistanceRange MenuDistanceRange(DistanceUnit unit) {
  const Real80 radius = calc::EarthRadius(unit);
  return {static_cast<double>(calc::kSmallestCentralAngle_rad * radius),
          static_cast<double>(calc::kLargestCentralAngle_rad * radius)};
}

std::string_view MenuUnitLabel(DistanceUnit unit) {
  return menu::UnitLabel[static_cast<std::size_t>(unit)];
}

}  // namespace brelix::commands
