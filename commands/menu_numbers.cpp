// The Menu's numbers for the command line: the stations and inputs go through the same
// calculations, in the same order and at the same precision, as the Menu's rows send them
// through (entry/menu_calc), and the texts are put together as the Menu's repaint shows them.
#include "commands/menu_numbers.h"

#include <cmath>
#include <cstdint>

#include "calc/angle_text.h"
#include "calc/angles.h"
#include "calc/great_circle.h"
#include "calc/locator.h"
#include "calc/path_loss.h"
#include "entry/coord_parse.h"
#include "entry/decimal_number.h"
#include "menu/menu_state.h"

namespace brelix::commands {
namespace {

using calc::AngleKind;
using calc::DegToRad;

constexpr int kAzimuthRow = 16;
constexpr int kFrequencyRow = 17, kGainARow = 18;
constexpr int kLineOfSightRow = 20, kTropoRow = 21, kReceivedRow = 22;
constexpr std::size_t kCells = 12;
constexpr std::size_t kDistanceCell = 6, kAzimuthCell = 7;
constexpr std::size_t kFrequencyCell = 8, kLineOfSightCell = 11;
constexpr std::string_view kNoDirection = " *******  ";

// A station as the Menu holds it: radians, north and west positive, each the typed degrees
// times DegToRad.
struct HeldStation {
  Real80 latitude_rad, longitude_rad;
};
HeldStation Held(const Position& p) {
  return {p.latitude_deg * DegToRad, -p.longitude_deg * DegToRad};
}

// Columns 44..55 of a row after the repaint: the row's text (at most 23 characters kept, as
// its short text keeps them) and the rest of the field blank.
std::string Cells(std::string_view text) {
  std::string cells(text.substr(0, kCells));
  cells.resize(kCells, ' ');
  return cells;
}
// The distance row: its text, with the unit label drawn over columns 50..55.
std::string DistanceCells(double distance, DistanceUnit unit) {
  std::string cells = Cells(calc::DistanceText(distance));
  cells.replace(6, 6, menu::UnitLabel[static_cast<std::size_t>(unit)]);
  return cells;
}
std::string LabelledCells(std::string_view text, int row) {
  return Cells(std::string(text) + std::string(menu::RowUnitLabel[static_cast<std::size_t>(row)]));
}
std::string LocatorText(const HeldStation& s) {
  const auto locator = calc::LocatorOfPosition(s.latitude_rad, s.longitude_rad);
  return std::string(locator.begin(), locator.end());
}

// The three result rows' texts and figures of the path-loss model.
void SetLosses(const calc::PathLossResult& loss, MenuCells* cells, PathLossFigures& figures,
               std::array<std::string, 3>& texts) {
  figures.line_of_sight_dB = loss.line_of_sight_valid ? loss.line_of_sight_dB : std::nullopt;
  figures.tropo_scatter_dB = loss.tropo_scatter_dB;
  figures.received_dBm = loss.received_dBm;
  texts = {LabelledCells(calc::ResultText(loss.line_of_sight_dB, loss.line_of_sight_valid),
                         kLineOfSightRow),
           LabelledCells(calc::ResultText(loss.tropo_scatter_dB, loss.tropo_scatter_dB.has_value()),
                         kTropoRow),
           LabelledCells(calc::ResultText(loss.received_dBm, loss.received_dBm.has_value()),
                         kReceivedRow)};
  if (cells) {
    for (std::size_t i = 0; i < texts.size(); ++i) (*cells)[kLineOfSightCell + i] = texts[i];
  }
}

}  // namespace

MenuPath MenuPathBetween(const Position& a, const Position& b, const PathInputs& inputs) {
  MenuPath path;
  path.a = a;
  path.b = b;
  const HeldStation held_a = Held(a), held_b = Held(b);
  path.locator_a = LocatorText(held_a);
  path.locator_b = LocatorText(held_b);
  path.cells[0] = Cells(calc::AngleText(a.latitude_deg, AngleKind::kLatitude));
  path.cells[1] = Cells(calc::AngleText(-a.longitude_deg, AngleKind::kLongitude));
  path.cells[2] = Cells("   " + path.locator_a);
  path.cells[3] = Cells(calc::AngleText(b.latitude_deg, AngleKind::kLatitude));
  path.cells[4] = Cells(calc::AngleText(-b.longitude_deg, AngleKind::kLongitude));
  path.cells[5] = Cells("   " + path.locator_b);

  const auto arc = calc::ArcBetween(held_a.latitude_rad, held_a.longitude_rad, held_b.latitude_rad,
                                    held_b.longitude_rad);
  if (!arc) {
    // Coincident or antipodal: rows 15..22 show the coincidence text, the unit label over it.
    for (std::size_t i = kDistanceCell; i < path.cells.size(); ++i)
      path.cells[i] = Cells(kNoDirection);
    path.cells[kDistanceCell].replace(6, 6, menu::UnitLabel[static_cast<std::size_t>(inputs.unit)]);
    return path;
  }
  path.has_direction = true;
  path.azimuth_deg = arc->azimuth_deg;
  path.central_angle_rad = arc->central_angle_rad;
  const calc::PathLossAtAngle loss =
      calc::PathLossAtCentralAngle(arc->central_angle_rad, inputs.unit, inputs.frequency_MHz,
                                   inputs.gain_a_dBi, inputs.gain_b_dBi);
  path.distance = loss.distance;
  path.distance_km = loss.distance_km;
  path.cells[kDistanceCell] = DistanceCells(loss.distance, inputs.unit);
  path.cells[kAzimuthCell] = Cells(calc::AngleText(arc->azimuth_deg, AngleKind::kPlain));
  const double values[] = {inputs.frequency_MHz, inputs.gain_a_dBi, inputs.gain_b_dBi};
  for (int i = 0; i < 3; ++i) {
    path.cells[kFrequencyCell + static_cast<std::size_t>(i)] =
        LabelledCells(calc::ValueText(values[i]), kFrequencyRow + i);
  }
  std::array<std::string, 3> texts;
  SetLosses(loss.loss, &path.cells, path.losses, texts);

  // B to A: the same arithmetic with the stations the other way round.
  const auto reverse = calc::ArcBetween(held_b.latitude_rad, held_b.longitude_rad,
                                        held_a.latitude_rad, held_a.longitude_rad);
  path.reverse_azimuth_deg = reverse ? reverse->azimuth_deg : 0;
  return path;
}

MenuDestinationResult MenuDestination(const Position& a, Real80 azimuth_deg, Real80 distance,
                                      const PathInputs& inputs) {
  MenuDestinationResult result;
  // The distance commit: its range, then B along the azimuth last committed; the Menu then
  // recalculates the path from the stations.
  const auto delta = calc::CentralAngleOfDistance(distance, inputs.unit);
  if (!delta) {
    result.failure = DestinationFailure::kDistanceOutOfRange;
    return result;
  }
  const HeldStation held_a = Held(a);
  const auto b =
      calc::DestinationFrom(held_a.latitude_rad, held_a.longitude_rad, azimuth_deg, *delta);
  if (!b) {
    result.failure = DestinationFailure::kOnPole;
    return result;
  }
  result.path = MenuPathBetween(a, Position{b->latitude_deg, -b->longitude_deg}, inputs);
  return result;
}

MenuLossRows MenuPathLossAt_km(double distance_km, const PathInputs& inputs) {
  MenuLossRows rows;
  SetLosses(calc::PathLossAtDistance_km(distance_km, inputs.frequency_MHz, inputs.gain_a_dBi,
                                        inputs.gain_b_dBi),
            nullptr, rows.figures, rows.texts);
  return rows;
}

std::string MenuAzimuthText(Real80 azimuth_deg) {
  return Cells(calc::AngleText(azimuth_deg, AngleKind::kPlain));
}

std::string MenuDistanceText(Real80 central_angle_rad, DistanceUnit unit) {
  // The distance as the path-loss model makes it from a central angle, without the losses.
  const auto distance =
      static_cast<double>(real80::Fabs(calc::EarthRadius(unit) * central_angle_rad));
  return DistanceCells(distance, unit);
}

Real80 MenuEarthRadius(DistanceUnit unit) {
  return calc::EarthRadius(unit);
}

std::string MenuLocatorOf(const Position& p) {
  return LocatorText(Held(p));
}

std::optional<Real80> MenuDegreesOfText(std::string_view text) {
  if (text.size() > menu::EditBufferType::kCapacity) return std::nullopt;
  menu::Menu menu;
  menu.MenuRow = kAzimuthRow;  // the row that reads the number alone, without sign or limit
  menu.EditBuffer = text;
  entry::ParseCoordinates(menu);
  if (menu.ParseError) return std::nullopt;
  return menu.WorkValue;
}

std::optional<Position> MenuLocatorCentre(std::string_view text) {
  const auto centre = calc::CentreOfLocator(text);
  if (!centre) return std::nullopt;
  return Position{centre->latitude_deg, -centre->longitude_deg};
}

std::optional<Real80> MenuDecimalNumber(std::string_view text) {
  return entry::ReadDecimalNumber(text);
}

bool MenuAcceptsFrequency(double frequency_MHz) {
  return frequency_MHz > menu::FieldMin[kFrequencyRow] &&
         frequency_MHz < menu::FieldMax[kFrequencyRow];
}

bool MenuAcceptsGain(double gain_dBi) {
  return gain_dBi > menu::FieldMin[kGainARow] && gain_dBi < menu::FieldMax[kGainARow];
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
