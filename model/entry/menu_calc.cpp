// The Menu's calculations: reads the rows for calc/, writes the results into the rows.
#include "model/entry/menu_calc.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/calc/angle_text.h"
#include "model/calc/angles.h"
#include "model/calc/great_circle.h"
#include "model/calc/locator.h"
#include "model/calc/path_loss.h"

namespace brelix::entry {
namespace {

using menu::kDistanceKmSlot;
using menu::Row;
constexpr int kLocatorRowA = Row::kLocatorA, kLocatorRowB = Row::kLocatorB;
constexpr int kFirstResultRow = Row::kLocatorB;  // rows from here on continue into the path loss
constexpr int kDistanceRow = Row::kDistance, kAzimuthRow = Row::kAzimuth;
constexpr int kFrequencyRow = Row::kFrequency, kGainARow = Row::kGainA, kGainBRow = Row::kGainB;
constexpr int kLineOfSightRow = Row::kLineOfSight, kTropoRow = Row::kTropoScatter;
constexpr int kReceivedRow = Row::kReceived, kLastResultRow = Row::kReceived;
constexpr std::string_view kNoResult = " *******  ";
constexpr std::size_t kLocatorRowLength = 12;

calc::AngleKind KindOfRow(int row) {
  if (menu::IsLatitudeRow(row)) return calc::AngleKind::kLatitude;
  if (menu::IsLongitudeRow(row)) return calc::AngleKind::kLongitude;
  return calc::AngleKind::kPlain;
}

calc::DistanceUnit UnitOf(const menu::Menu& menu) {
  return static_cast<calc::DistanceUnit>(menu::UnitIndex(menu.DistanceUnit));
}

// The text of a result row: what is shown in place of the number, then the row's unit label.
void SetRowText(menu::RowTextType& text, std::string_view shown, std::string_view unit) {
  text = shown;
  for (char ch : unit) text.Append(ch);
}

// The text of an input row (the frequency or a gain) with its unit label. The recalculation
// writes them every time though they seldom change, and the command line's filter makes a Menu
// a line with the same three inputs: the last text made for each row is kept, with the value's
// bits it was made from.
const menu::RowTextType& InputRowText(int row, double value) {
  struct Kept {
    std::uint64_t bits = 0;
    bool made = false;
    menu::RowTextType text;
  };
  thread_local std::array<Kept, kGainBRow - kFrequencyRow + 1> kept;
  Kept& k = kept[static_cast<std::size_t>(row - kFrequencyRow)];
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (!k.made || k.bits != bits) {
    SetRowText(k.text, calc::ValueText(value), menu::RowUnitLabel[row]);
    k.bits = bits;
    k.made = true;
  }
  return k.text;
}

// A station row's text and its coordinate, from degrees.
void SetStationRow(menu::Menu& menu, int row, const Real80& degrees) {
  menu.RowText[row] = calc::AngleText(degrees, KindOfRow(row));
  menu.StationCoord[row] = degrees * calc::DegToRad;
}

}  // namespace

void FormatRow(menu::Menu& menu, FormatTarget target) {
  const int row = target.RowFor(menu.MenuRow);
  if (row < 0 || row >= static_cast<int>(menu.RowText.size())) return;
  const int loc_row = menu::LocatorRow(menu::StationOfRow(menu.MenuRow));

  if (row < kFirstResultRow) {
    SetStationRow(menu, row, menu.WorkValue);
    ShowLocator(menu, loc_row);
  } else {
    menu.RowText[row] = calc::AngleText(menu.WorkValue, KindOfRow(row));
    PathLoss(menu);
  }
}

void CommitStation(menu::Menu& menu, int latitude_row, const calc::Position& p) {
  const calc::MenuSensePosition typed = calc::MenuSense(p);
  const int longitude_row = latitude_row + 1;
  SetStationRow(menu, latitude_row, typed.latitude_deg);
  SetStationRow(menu, longitude_row, typed.west_longitude_deg);
  menu.MenuRow = static_cast<std::int16_t>(longitude_row);
  menu.WorkValue = typed.west_longitude_deg;
  ShowLocator(menu, menu::LocatorRow(menu::StationOfRow(longitude_row)));
}

void ShowLocator(menu::Menu& menu, int loc_row) {
  menu.RowText[kLocatorRowA].SetLength(kLocatorRowLength);
  menu.RowText[kLocatorRowB].SetLength(kLocatorRowLength);
  EncodeLocator(menu, loc_row);
}

void EncodeLocator(menu::Menu& menu, int loc_row) {
  if (loc_row != kLocatorRowA && loc_row != kLocatorRowB) return;
  const auto locator =
      calc::LocatorOfPosition(menu.StationCoord[loc_row - 2], menu.StationCoord[loc_row - 1]);
  auto& text = menu.RowText[loc_row];
  for (std::size_t i = 0; i < locator.size(); ++i) text[kLocatorFirstChar + i] = locator[i];
}

bool DecodeLocator(menu::Menu& menu) {
  if (!menu::IsLocatorRow(menu.MenuRow)) return false;
  const auto found = calc::CentreOfLocator(menu.EditBuffer.view());
  if (!found) return false;
  const calc::MenuSensePosition centre = calc::MenuSense(*found);
  // The cursor is on the locator row: the longitude is the row above it, the latitude two above.
  menu.WorkValue = centre.west_longitude_deg;
  FormatRow(menu, FormatTarget::RowsAboveCursor(1));
  menu.WorkValue = centre.latitude_deg;
  FormatRow(menu, FormatTarget::RowsAboveCursor(2));
  return true;
}

std::optional<calc::GreatCircleArc> Recalculate(menu::Menu& menu) {
  const auto arc =
      calc::ArcBetween(menu.StationCoord[Row::kLatitudeA], menu.StationCoord[Row::kLongitudeA],
                       menu.StationCoord[Row::kLatitudeB], menu.StationCoord[Row::kLongitudeB]);
  if (!arc) {
    // No direction exists between coincident or antipodal stations; the stored values stay.
    for (int row = kDistanceRow; row <= kLastResultRow; ++row) menu.RowText[row] = kNoResult;
    return std::nullopt;
  }
  menu.CentralAngle = arc->central_angle_rad;
  menu.WorkValue = arc->azimuth_deg;
  // After a commit of rows 16..19 the path loss has run already and row 16 keeps what was typed.
  if (menu.MenuRow < kAzimuthRow) FormatRow(menu, FormatTarget::Row(Row::kAzimuth));
  return arc;
}

bool CommitDistance(menu::Menu& menu) {
  const auto delta = calc::CentralAngleOfDistance(menu.WorkValue, UnitOf(menu));
  if (!delta) return false;
  // B goes along the azimuth last committed in this run, not along the one shown.
  menu.CentralAngle = *delta;
  return DestinationPoint(menu);
}

bool CommitAzimuth(menu::Menu& menu) {
  menu.EnteredAzimuth = menu.WorkValue;  // kept even when refused, for a later distance commit
  if (!calc::IsTypedAzimuth(menu.WorkValue)) return false;
  menu.CentralAngle = calc::HeldCentralAngle_rad(menu.CentralAngle);
  return DestinationPoint(menu);
}

bool DestinationPoint(menu::Menu& menu) {
  const auto placed =
      calc::DestinationFrom(menu.StationCoord[Row::kLatitudeA], menu.StationCoord[Row::kLongitudeA],
                            menu.EnteredAzimuth, menu.CentralAngle);
  if (!placed) return false;
  const calc::MenuSensePosition b = calc::MenuSense(*placed);
  FormatRow(menu, FormatTarget::Row(Row::kAzimuth));
  menu.WorkValue = b.latitude_deg;
  FormatRow(menu, FormatTarget::Row(Row::kLatitudeB));
  menu.WorkValue = b.west_longitude_deg;
  FormatRow(menu, FormatTarget::Row(Row::kLongitudeB));
  return true;
}

void PathLoss(menu::Menu& menu) {
  const auto& value = menu.FieldValue;
  ShowPathLoss(menu,
               calc::PathLossAtCentralAngle(menu.CentralAngle, UnitOf(menu), value[kFrequencyRow],
                                            value[kGainARow], value[kGainBRow]));
}

void ShowPathLoss(menu::Menu& menu, const calc::PathLossAtAngle& path) {
  auto& value = menu.FieldValue;
  value[kDistanceRow] = path.distance;
  value[kDistanceKmSlot] = path.distance_km;
  // A result not computed (no distance: the stations have coincided since start-up) keeps its
  // previous value; the next recalculation shows the coincidence text.
  if (path.loss.line_of_sight_dB) value[kLineOfSightRow] = *path.loss.line_of_sight_dB;
  if (path.loss.tropo_scatter_dB) value[kTropoRow] = *path.loss.tropo_scatter_dB;
  if (path.loss.received_dBm) value[kReceivedRow] = *path.loss.received_dBm;
  menu.ResultValid[kLineOfSightRow] = path.loss.line_of_sight_valid;
  menu.ResultValid[kTropoRow] = path.loss.tropo_scatter_dB.has_value();
  menu.ResultValid[kReceivedRow] = path.loss.received_dBm.has_value();

  // The distance's unit label is drawn beside it by the repaint; the others join the text.
  menu.RowText[kDistanceRow] = calc::DistanceText(value[kDistanceRow]);
  for (int row = kFrequencyRow; row <= kGainBRow; ++row) {
    menu.RowText[row] = InputRowText(row, value[row]);
  }
  for (int row = kLineOfSightRow; row <= kReceivedRow; ++row) {
    SetRowText(menu.RowText[row], calc::ResultText(value[row], menu.ResultValid[row]),
               menu::RowUnitLabel[row]);
  }
}

}  // namespace brelix::entry
