// Fuzzes the locator reader with the 12 characters of a locator row. The first byte picks the
// row (11 or 14) and the alphabet: the characters the Menu's keys can put into the field
// (A-X, digits, blank, colon), or any byte. After each input: a refused locator changes nothing;
// an accepted one (from the keys' alphabet) agrees with an independent reading, places the
// station inside its subsquare, and the locator row then shows the completed locator.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/calc/angles.h"
#include "model/entry/menu_calc.h"
#include "tests/support/coordinate_model.h"
#include "tests/support/menu_checks.h"

using brelix::Real80;
using brelix::fuzz::CheckMenu;
using brelix::fuzz::IsLocator;
using brelix::fuzz::IsLocatorRow;
using brelix::fuzz::Require;
using brelix::fuzz::SameMenuData;
using brelix::menu::Menu;
using brelix::operator""_r80;
namespace real80 = brelix::real80;

namespace {

constexpr char kKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWX0123456789 :";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int row = (data[0] & 1) ? 14 : 11;
  const bool keys_only = (data[0] & 2) == 0;
  std::string field;
  for (std::size_t i = 1; i < size && field.size() < 12; ++i) {
    field +=
        keys_only ? kKeyAlphabet[data[i] % (sizeof kKeyAlphabet - 1)] : static_cast<char>(data[i]);
  }
  field.resize(12, ' ');  // the read-back of the field is always 12 characters

  Menu menu = brelix::fuzz::FormattedMenu();
  menu.MenuRow = static_cast<std::int16_t>(row);
  const Menu before = menu;
  menu.EditBuffer = field;
  bool accepted = false;
  brelix::fuzz::RunTrapped([&] { accepted = brelix::entry::DecodeLocator(menu); });
  Require(menu.MenuRow == row, "the locator reader moved MenuRow");

  if (!accepted) {
    Require(SameMenuData(menu, before), "a refused locator changed the Menu");
    if (keys_only)
      Require(brelix::fuzz::CompletedLocator(field).empty(), "a valid locator was refused");
    return 0;
  }
  if (!keys_only) return 0;  // bytes no key can type: only that nothing breaks

  const std::string expected = brelix::fuzz::CompletedLocator(field);
  Require(!expected.empty(), "an invalid locator was accepted");
  Require(menu.RowText[row].view().substr(3, 6) == expected,
          "the locator row does not show the completed locator");
  Require(IsLocatorRow(menu.RowText[row]), "the locator row is out of form");
  // The station lies at the centre of the subsquare the locator names.
  const int lat_row = row - 2, lon_row = row - 1;
  const Real80 lon_deg = menu.StationCoord[lon_row] / brelix::calc::DegToRad;
  const Real80 lat_deg = menu.StationCoord[lat_row] / brelix::calc::DegToRad;
  const Real80 west_edge =
      180 - 20 * (expected[0] - 'A') - 2 * (expected[2] - '0') - (expected[4] - 'A') / 12.0_r80;
  const Real80 south_edge =
      -90 + 10 * (expected[1] - 'A') + (expected[3] - '0') + (expected[5] - 'A') / 24.0_r80;
  Require(real80::Fabs(lon_deg - (west_edge - 1 / 24.0_r80)) < 1e-9_r80,
          "the longitude is off the centre");
  Require(real80::Fabs(lat_deg - (south_edge + 1 / 48.0_r80)) < 1e-9_r80,
          "the latitude is off the centre");
  // The other station is untouched.
  const int other = row == 11 ? 12 : 9;
  Require(
      menu.StationCoord[other] == before.StationCoord[other] &&
          menu.StationCoord[other + 1] == before.StationCoord[other + 1] &&
          menu.RowText[row == 11 ? 14 : 11].view() == before.RowText[row == 11 ? 14 : 11].view(),
      "the other station changed");
  CheckMenu(menu);
  return 0;
}
