// The Menu's numbers for the command line: a fresh Menu is staged with the stations and inputs
// and the Menu's own operations run on it, so every number and text is the Menu's by
// construction.
#include "commands/menu_numbers.h"

#include <cstdint>

#include "calc/angle_format.h"
#include "calc/great_circle.h"
#include "calc/path_loss.h"
#include "entry/coord_parse.h"
#include "entry/field_commit.h"
#include "entry/menu_rows.h"

namespace brelix::commands {
namespace {

using entry::DegToRad;
using entry::Menu;

constexpr int kLatitudeA = 9, kLongitudeA = 10, kLocatorA = 11;
constexpr int kLatitudeB = 12, kLongitudeB = 13, kLocatorB = 14;
constexpr int kDistanceRow = 15, kAzimuthRow = 16;
constexpr int kFrequencyRow = 17, kGainARow = 18, kGainBRow = 19;
constexpr int kLineOfSightRow = 20, kTropoRow = 21, kReceivedRow = 22;
constexpr std::size_t kCells = 12;
constexpr std::size_t kLocatorFirstChar = 3;
constexpr std::string_view kNoDirection = " *******  ";
// The central angles the distance commit accepts (0.001 km and 20020 km).
constexpr double kSmallestAngle_rad = 1.5692245e-07;
constexpr double kLargestAngle_rad = 3.141587813;

Menu StagedMenu(const PathInputs& inputs) {
  Menu menu;
  menu.DistanceUnit = static_cast<std::int16_t>(inputs.unit);
  menu.FieldValue[kFrequencyRow] = inputs.frequency_MHz;
  menu.FieldValue[kGainARow] = inputs.gain_a_dBi;
  menu.FieldValue[kGainBRow] = inputs.gain_b_dBi;
  return menu;
}

// A station coordinate as a typed one is stored: degrees with the Menu's signs (N, W positive).
void SetCoordinate(Menu& menu, int row, long double menu_deg) {
  menu.MenuRow = static_cast<std::int16_t>(row);
  menu.WorkValue = menu_deg;
  calc::FormatRow(menu, 0);
}

void PlaceStation(Menu& menu, int latitude_row, const Position& p) {
  SetCoordinate(menu, latitude_row, p.latitude_deg);
  SetCoordinate(menu, latitude_row + 1, -p.longitude_deg);
}

Position HeldStation(const Menu& menu, int latitude_row) {
  return {menu.StationCoord[static_cast<std::size_t>(latitude_row)] / DegToRad,
          -(menu.StationCoord[static_cast<std::size_t>(latitude_row + 1)] / DegToRad)};
}

// What columns 44..55 of a row show after the repaint: the row's text, the rest of the field
// blank, and on the distance row the unit label drawn over columns 50..55.
std::string Cells(const Menu& menu, int row) {
  std::string cells(menu.RowText[static_cast<std::size_t>(row)].view().substr(0, kCells));
  cells.resize(kCells, ' ');
  if (row == kDistanceRow) {
    cells.replace(6, 6, entry::UnitLabel[entry::UnitIndex(menu.DistanceUnit)]);
  }
  return cells;
}

std::optional<double> Result(const Menu& menu, int row) {
  if (!menu.ResultValid[static_cast<std::size_t>(row)]) return std::nullopt;
  return menu.FieldValue[static_cast<std::size_t>(row)];
}

// The path as the Menu shows it once the stations are in place and the Menu recalculated.
MenuPath PathOf(Menu& menu, const PathInputs& inputs) {
  MenuPath path;
  path.a = HeldStation(menu, kLatitudeA);
  path.b = HeldStation(menu, kLatitudeB);
  path.locator_a = std::string(menu.RowText[kLocatorA].view().substr(kLocatorFirstChar, 6));
  path.locator_b = std::string(menu.RowText[kLocatorB].view().substr(kLocatorFirstChar, 6));
  for (std::size_t i = 0; i < path.cells.size(); ++i) {
    path.cells[i] = Cells(menu, kLatitudeA + static_cast<int>(i));
  }
  path.has_direction = menu.RowText[kDistanceRow] != kNoDirection;
  if (!path.has_direction) return path;
  path.azimuth_deg = menu.WorkValue;
  path.central_angle_rad = menu.CentralAngle;
  path.distance = menu.FieldValue[kDistanceRow];
  path.distance_km = menu.FieldValue[kAzimuthRow];  // the slot of row 16 holds the km
  path.losses = {Result(menu, kLineOfSightRow), Result(menu, kTropoRow),
                 Result(menu, kReceivedRow)};

  // B to A: the same stations the other way round; on row 16 the Menu computes the azimuth
  // alone, without formatting it or running the path-loss model.
  Menu reverse = StagedMenu(inputs);
  reverse.StationCoord[kLatitudeA] = menu.StationCoord[kLatitudeB];
  reverse.StationCoord[kLongitudeA] = menu.StationCoord[kLongitudeB];
  reverse.StationCoord[kLatitudeB] = menu.StationCoord[kLatitudeA];
  reverse.StationCoord[kLongitudeB] = menu.StationCoord[kLongitudeA];
  reverse.MenuRow = kAzimuthRow;
  calc::Recalculate(reverse);
  path.reverse_azimuth_deg = reverse.WorkValue;
  return path;
}

}  // namespace

MenuPath MenuPathBetween(const Position& a, const Position& b, const PathInputs& inputs) {
  Menu menu = StagedMenu(inputs);
  PlaceStation(menu, kLatitudeA, a);
  PlaceStation(menu, kLatitudeB, b);
  calc::Recalculate(menu);  // as after a commit of a station row
  MenuPath path = PathOf(menu, inputs);
  path.a = a;
  path.b = b;
  return path;
}

MenuDestinationResult MenuDestination(const Position& a, long double azimuth_deg,
                                      long double distance, const PathInputs& inputs) {
  MenuDestinationResult result;
  Menu menu = StagedMenu(inputs);
  PlaceStation(menu, kLatitudeA, a);
  // The azimuth as an azimuth commit leaves it (its first step, which holds even when the
  // commit goes on to fail), then the distance commit, which places B along it.
  menu.EnteredAzimuth = azimuth_deg;
  menu.MenuRow = kDistanceRow;
  menu.WorkValue = distance;
  if (!calc::CommitDistance(menu)) {
    const long double delta = distance / entry::EarthRadius[entry::UnitIndex(menu.DistanceUnit)];
    result.failure = delta < kSmallestAngle_rad || delta > kLargestAngle_rad
                         ? DestinationFailure::kDistanceOutOfRange
                         : DestinationFailure::kOnPole;
    return result;
  }
  calc::Recalculate(menu);  // the commit's closing recalculation, from the stations
  result.path = PathOf(menu, inputs);
  result.path->a = a;
  return result;
}

MenuLossRows MenuPathLossAt_km(double distance_km, const PathInputs& inputs) {
  Menu menu = StagedMenu(inputs);
  menu.CentralAngle = distance_km / entry::EarthRadius[0];
  calc::PathLoss(menu);
  MenuLossRows rows;
  rows.figures = {Result(menu, kLineOfSightRow), Result(menu, kTropoRow),
                  Result(menu, kReceivedRow)};
  rows.texts = {Cells(menu, kLineOfSightRow), Cells(menu, kTropoRow), Cells(menu, kReceivedRow)};
  return rows;
}

std::string MenuAzimuthText(long double azimuth_deg) {
  Menu menu;
  menu.MenuRow = kAzimuthRow;
  menu.WorkValue = azimuth_deg;
  calc::FormatRow(menu, kAzimuthRow);
  return Cells(menu, kAzimuthRow);
}

std::string MenuDistanceText(long double central_angle_rad, DistanceUnit unit) {
  Menu menu;
  menu.DistanceUnit = static_cast<std::int16_t>(unit);
  menu.CentralAngle = central_angle_rad;
  calc::PathLoss(menu);
  return Cells(menu, kDistanceRow);
}

long double MenuEarthRadius(DistanceUnit unit) {
  return entry::EarthRadius[static_cast<std::size_t>(unit)];
}

std::string MenuLocatorOf(const Position& p) {
  Menu menu;
  PlaceStation(menu, kLatitudeA, p);
  return std::string(menu.RowText[kLocatorA].view().substr(kLocatorFirstChar, 6));
}

std::optional<long double> MenuDegreesOfText(std::string_view text) {
  if (text.size() > entry::EditBufferType::kCapacity) return std::nullopt;
  Menu menu;
  menu.MenuRow = kAzimuthRow;  // the row that reads the number alone, without sign or limit
  menu.EditBuffer = text;
  entry::ParseCoordinates(menu);
  if (menu.ParseError) return std::nullopt;
  return menu.WorkValue;
}

std::optional<Position> MenuLocatorCentre(std::string_view text) {
  if (text.size() > entry::EditBufferType::kCapacity) return std::nullopt;
  Menu menu;
  menu.MenuRow = kLocatorA;
  menu.EditBuffer = text;
  if (!calc::DecodeLocator(menu)) return std::nullopt;
  // The locator row shows the completed locator again; its centre is the one the decode typed
  // into the coordinate rows, in units of 2.5 minutes of longitude and 1.25 of latitude.
  const auto c = menu.RowText[kLocatorA].view().substr(kLocatorFirstChar, 6);
  const int f1 = c[0] - 'A', f2 = c[1] - 'A', d3 = c[2] - '0', d4 = c[3] - '0';
  const int s5 = c[4] - 'A', s6 = c[5] - 'A';
  const long double west_deg = static_cast<long double>(4319 - 480 * f1 - 48 * d3 - 2 * s5) / 24;
  const long double north_deg = static_cast<long double>(480 * f2 + 48 * d4 + 2 * s6 - 4319) / 48;
  return Position{north_deg, -west_deg};
}

std::optional<long double> MenuDecimalNumber(std::string_view text) {
  return entry::ReadDecimalNumber(text);
}

bool MenuAcceptsFrequency(double frequency_MHz) {
  return frequency_MHz > entry::FieldMin[kFrequencyRow] &&
         frequency_MHz < entry::FieldMax[kFrequencyRow];
}

bool MenuAcceptsGain(double gain_dBi) {
  return gain_dBi > entry::FieldMin[kGainARow] && gain_dBi < entry::FieldMax[kGainARow];
}

DistanceRange MenuDistanceRange(DistanceUnit unit) {
  const long double radius = entry::EarthRadius[static_cast<std::size_t>(unit)];
  return {static_cast<double>(kSmallestAngle_rad * radius),
          static_cast<double>(kLargestAngle_rad * radius)};
}

std::string_view MenuUnitLabel(DistanceUnit unit) {
  return entry::UnitLabel[static_cast<std::size_t>(unit)];
}

}  // namespace brelix::commands
