// Fuzzes the commit of every Menu field (rows 9 to 19) with a field typed from the keys the Menu
// takes: digits, the letters A to X, the blank, the colon, and the full stop on the number rows.
// The first byte picks the row and the distance unit, the second the stations (the defaults,
// coincident, antipodal, near the poles, astride 180 degrees). After each input the verdict agrees
// with an independent reading of the field; a refused field leaves every text, station, value and
// name as it was; an accepted one stores what the field says, empties the name of the station
// it moves, leaves the other station alone and keeps the Menu within its limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/calc/angles.h"
#include "model/calc/earth.h"
#include "model/entry/decimal_number.h"
#include "program/app/field_entry.h"
#include "program/screen/text_screen.h"
#include "tests/support/coordinate_model.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"

using brelix::Real80;
using brelix::calc::DegToRad;
using brelix::fuzz::Require;
using brelix::menu::Menu;
using brelix::operator""_r80;
namespace real80 = brelix::real80;

namespace {

constexpr char kKeys[] = "0123456789 :0123456789 :ABCDEFGHIJKLMNOPQRSTUVWXNSEW";
constexpr char kNumberKeys[] = "0123456789.0123456789. EXAM:";

// Stations to commit against, in degrees (north and west positive): latitude and longitude of
// A, then of B.
constexpr Real80 kStations[][4] = {
    {-33.872222_r80, -151.208333_r80, -33.116667_r80, -148.183333_r80},  // the defaults
    {-33.872222_r80, -151.208333_r80, -33.872222_r80, -151.208333_r80},  // coincident
    {0, 0, 0, 180},                                                      // antipodal
    {89.999722_r80, 0, -89.999722_r80, -179.999722_r80},                 // near the poles
    {0, -179.999722_r80, 0, 179.999722_r80},                             // astride 180 degrees
    {-33.872222_r80, -151.208333_r80, 51.5_r80, 0.116667_r80},           // far apart
};

bool IsNumberRow(int row) {
  return row == 15 || row >= 17;
}

bool SameStation(const Menu& a, const Menu& b, int lat_row) {
  return a.StationCoord[lat_row] == b.StationCoord[lat_row] &&
         a.StationCoord[lat_row + 1] == b.StationCoord[lat_row + 1] &&
         a.RowText[lat_row].view() == b.RowText[lat_row].view() &&
         a.RowText[lat_row + 1].view() == b.RowText[lat_row + 1].view() &&
         a.RowText[lat_row + 2].view() == b.RowText[lat_row + 2].view();
}

// What the commit must do with the field: refuse it, or accept it (sure: no rounding at a
// limit can change the verdict).
struct Verdict {
  bool accept = false;
  bool sure = true;
};

bool NearLimit(Real80 v, Real80 limit) {
  return real80::Fabs(v - limit) <= 1e-9_r80 * real80::Fabs(limit);
}

Verdict Judge(int row, int unit, const std::string& field) {
  Verdict v;
  if (row == 9 || row == 10 || row == 12 || row == 13) {
    v.accept = brelix::fuzz::StationAngle(field, row == 9 || row == 12).has_value();
    return v;
  }
  if (row == 11 || row == 14) {
    v.accept = !brelix::fuzz::CompletedLocator(field).empty();
    return v;
  }
  std::string number = field;
  while (!number.empty() && !brelix::fuzz::IsDigit(number.back())) number.pop_back();
  if (row == 16) {
    const brelix::fuzz::Groups g = brelix::fuzz::ReadGroups(number);
    v.accept = g.valid && g.Value() < 360;
    return v;
  }
  const auto value = brelix::entry::ReadDecimalNumber(number);
  if (!value) return v;
  if (row == 15) {
    const Real80 delta = *value / brelix::calc::kEarthRadius[unit];
    v.accept = delta >= 1.5692245e-07_r80 && delta <= 3.141587813_r80;
    v.sure = !NearLimit(delta, 1.5692245e-07_r80) && !NearLimit(delta, 3.141587813_r80);
  } else {
    const double d = static_cast<double>(*value);
    v.accept = d > brelix::menu::FieldMin[row] && d < brelix::menu::FieldMax[row];
    v.sure = !NearLimit(*value, brelix::menu::FieldMin[row]) &&
             !NearLimit(*value, brelix::menu::FieldMax[row]);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static auto machine = brelix::fuzz::MakeMachine();
  auto& p = machine->program;
  machine->host.after_last_key = brelix::test::AfterLastKey::kLetTimePass;
  const int row = 9 + data[0] % 11;
  const int unit = (data[0] / 11) % 3;
  const std::string_view keys = IsNumberRow(row) ? kNumberKeys : kKeys;
  const auto& stations = kStations[size > 1 ? data[1] % 6 : 0];
  std::string field;
  for (std::size_t i = 2; i < size && field.size() < 12; ++i) {
    field += keys[data[i] % (keys.size() - 1)];
  }
  field.resize(12, ' ');

  p.menu = brelix::fuzz::FormattedMenu();
  p.menu.DistanceUnit = static_cast<std::int16_t>(unit);
  p.menu.RowText[23] = "Home";
  p.menu.RowText[24] = "Away";
  p.menu.StationCoord[9] = stations[0] * DegToRad;
  p.menu.StationCoord[10] = stations[1] * DegToRad;
  p.menu.StationCoord[12] = stations[2] * DegToRad;
  p.menu.StationCoord[13] = stations[3] * DegToRad;
  brelix::fuzz::PaintMenu(p);
  p.menu.MenuRow = static_cast<std::int16_t>(row);
  const Menu before = p.menu;

  brelix::screen::PutText(p.screen, brelix::menu::kValueColumn, row, field);
  p.menu.EditPending = true;
  brelix::fuzz::RunTrapped([&] { brelix::app::CommitEditedField(p.screen, p.menu); });
  Require(p.menu.MenuRow == row, "the commit moved MenuRow");
  Require(!p.menu.EditPending, "the commit left an edit pending");
  brelix::fuzz::CheckMenu(p.menu);

  const Verdict verdict = Judge(row, unit, field);
  if (!verdict.sure) return 0;
  const bool unchanged = brelix::fuzz::SameMenuData(p.menu, before);
  if (!verdict.accept) {
    Require(unchanged, "a refused field changed the Menu");
    return 0;
  }
  // An accepted field: the station it moves loses its name, the other keeps everything.
  const bool moves_a = row <= 11, moves_b = row >= 12 && row <= 16;
  if (moves_a) {
    Require(p.menu.RowText[23].empty() && p.menu.RowText[24].view() == "Away",
            "a commit of station A kept its name or touched B's");
    Require(SameStation(p.menu, before, 12), "a commit of station A moved station B");
  }
  if (moves_b) {
    Require(p.menu.RowText[24].empty() && p.menu.RowText[23].view() == "Home",
            "a commit of station B kept its name or touched A's");
    Require(SameStation(p.menu, before, 9), "a commit of station B moved station A");
  }
  if (!moves_a && !moves_b) {
    Require(p.menu.RowText[23].view() == "Home" && p.menu.RowText[24].view() == "Away",
            "a commit of a frequency or gain touched a station's name");
    Require(SameStation(p.menu, before, 9) && SameStation(p.menu, before, 12),
            "a commit of a frequency or gain moved a station");
  }
  if (row == 9 || row == 10 || row == 12 || row == 13) {
    const auto angle = brelix::fuzz::StationAngle(field, row == 9 || row == 12);
    Require(p.menu.StationCoord[row] == *angle * DegToRad,
            "a committed angle is not the typed one");
  }
  if (row == 11 || row == 14) {
    Require(p.menu.RowText[row].view().substr(3, 6) == brelix::fuzz::CompletedLocator(field),
            "a committed locator is not shown completed");
  }
  if (row >= 17) {
    std::string number = field;
    while (!number.empty() && !brelix::fuzz::IsDigit(number.back())) number.pop_back();
    const double reference = static_cast<double>(*brelix::entry::ReadDecimalNumber(number));
    Require(p.menu.FieldValue[row] == reference, "a committed number is not the typed one");
  }
  return 0;
}
