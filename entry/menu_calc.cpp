// The Menu's calculations: reads the rows for calc/, writes the results into the rows.
#include "entry/menu_calc.h"

#include <string_view>

#include "calc/angle_text.h"
#include "calc/angles.h"
#include "calc/great_circle.h"
#include "calc/locator.h"
#include "calc/path_loss.h"

namespace brelix::entry {
namespace {

constexpr int kLatitudeA = 9, kLongitudeA = 10, kLocatorRowA = 11;
constexpr int kLatitudeB = 12, kLongitudeB = 13, kLocatorRowB = 14;
constexpr int kFirstResultRow = 14;  // rows from here on continue into the path-loss model
constexpr int kDistanceRow = 15, kAzimuthRow = 16, kDistanceKmSlot = 16;
constexpr int kFrequencyRow = 17, kGainARow = 18, kGainBRow = 19;
constexpr int kLineOfSightRow = 20, kTropoRow = 21, kReceivedRow = 22;
constexpr int kLastResultRow = 22;
constexpr std::string_view kNoResult = " *******  ";
constexpr std::size_t kLocatorRowLength = 12;
constexpr std::size_t kLocatorFirstChar = 3;  // 0-based: characters 4..9 hold the locator

calc::AngleKind KindOfRow(int row) {
  if (row == kLatitudeA || row == kLatitudeB) return calc::AngleKind::kLatitude;
  if (row == kLongitudeA || row == kLongitudeB) return calc::AngleKind::kLongitude;
  return calc::AngleKind::kPlain;
}

calc::DistanceUnit UnitOf(const Menu& menu) {
  return static_cast<calc::DistanceUnit>(UnitIndex(menu.DistanceUnit));
}

// The text of a result row: what is shown in place of the number, then the row's unit label.
void SetRowText(RowTextType& text, std::string_view shown, std::string_view unit) {
  text = shown;
  for (char ch : unit) text.Append(ch);
}

}  // namespace

void FormatRow(Menu& menu, std::int16_t code) {
  const int row = code >= kFirstResultRow ? code : menu.MenuRow - code;
  if (row < 0 || row >= static_cast<int>(menu.RowText.size())) return;
  const int loc_row = menu.MenuRow > kLocatorRowA ? kLocatorRowB : kLocatorRowA;

  menu.RowText[row] = calc::AngleText(menu.WorkValue, KindOfRow(row));

  if (row < kFirstResultRow) {
    menu.StationCoord[row] = menu.WorkValue * calc::DegToRad;
    menu.RowText[kLocatorRowA].SetLength(kLocatorRowLength);
    menu.RowText[kLocatorRowB].SetLength(kLocatorRowLength);
    EncodeLocator(menu, loc_row);
  } else {
    PathLoss(menu);
  }
}

void EncodeLocator(Menu& menu, int loc_row) {
  if (loc_row != kLocatorRowA && loc_row != kLocatorRowB) return;
  const auto locator =
      calc::LocatorOfPosition(menu.StationCoord[loc_row - 2], menu.StationCoord[loc_row - 1]);
  auto& text = menu.RowText[loc_row];
  for (std::size_t i = 0; i < locator.size(); ++i) text[kLocatorFirstChar + i] = locator[i];
}

bool DecodeLocator(Menu& menu) {
  if (menu.MenuRow != kLocatorRowA && menu.MenuRow != kLocatorRowB) return false;
  const auto centre = calc::CentreOfLocator(menu.EditBuffer.view());
  if (!centre) return false;
  menu.WorkValue = centre->longitude_deg;
  FormatRow(menu, 1);
  menu.WorkValue = centre->latitude_deg;
  FormatRow(menu, 2);
  return true;
}

void Recalculate(Menu& menu) {
  const auto arc = calc::ArcBetween(menu.StationCoord[kLatitudeA], menu.StationCoord[kLongitudeA],
                                    menu.StationCoord[kLatitudeB], menu.StationCoord[kLongitudeB]);
  if (!arc) {
    // No direction exists between coincident or antipodal stations; the stored values stay.
    for (int row = kDistanceRow; row <= kLastResultRow; ++row) menu.RowText[row] = kNoResult;
    return;
  }
  menu.CentralAngle = arc->central_angle_rad;
  menu.WorkValue = arc->azimuth_deg;
  // After a commit of rows 16..19 the path loss has run already and row 16 keeps what was typed.
  if (menu.MenuRow < kAzimuthRow) FormatRow(menu, kAzimuthRow);
}

bool CommitDistance(Menu& menu) {
  const auto delta = calc::CentralAngleOfDistance(menu.WorkValue, UnitOf(menu));
  if (!delta) return false;
  // B goes along the azimuth last committed in this run, not along the one shown.
  menu.CentralAngle = *delta;
  return DestinationPoint(menu);
}

bool CommitAzimuth(Menu& menu) {
  menu.EnteredAzimuth = menu.WorkValue;  // kept even when refused, for a later distance commit
  if (!calc::IsTypedAzimuth(menu.WorkValue)) return false;
  menu.CentralAngle = calc::HeldCentralAngle_rad(menu.CentralAngle);
  return DestinationPoint(menu);
}

bool DestinationPoint(Menu& menu) {
  const auto b =
      calc::DestinationFrom(menu.StationCoord[kLatitudeA], menu.StationCoord[kLongitudeA],
                            menu.EnteredAzimuth, menu.CentralAngle);
  if (!b) return false;
  FormatRow(menu, kAzimuthRow);
  menu.WorkValue = b->latitude_deg;
  FormatRow(menu, static_cast<std::int16_t>(menu.MenuRow - kLatitudeB));
  menu.WorkValue = b->longitude_deg;
  FormatRow(menu, static_cast<std::int16_t>(menu.MenuRow - kLongitudeB));
  return true;
}

void PathLoss(Menu& menu) {
  auto& value = menu.FieldValue;
  const calc::PathLossAtAngle path = calc::PathLossAtCentralAngle(
      menu.CentralAngle, UnitOf(menu), value[kFrequencyRow], value[kGainARow], value[kGainBRow]);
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
    SetRowText(menu.RowText[row], calc::ValueText(value[row]), RowUnitLabel[row]);
  }
  for (int row = kLineOfSightRow; row <= kReceivedRow; ++row) {
    SetRowText(menu.RowText[row], calc::ResultText(value[row], menu.ResultValid[row]),
               RowUnitLabel[row]);
  }
}

}  // namespace brelix::entry
