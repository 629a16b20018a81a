// Fuzzes the coordinate parser on every row it serves (station rows 9, 10, 12, 13, the azimuth
// row 16 and the unit line 25) with arbitrary text. The first byte picks the row, the rest is
// the text. After each input: the verdict and the value agree with an independent reading of the
// text's groups; a refused text changes nothing; an accepted one leaves the station within its
// limits with a well-formed text and locator.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "model/calc/angles.h"
#include "model/entry/coord_parse.h"
#include "tests/support/coordinate_model.h"
#include "tests/support/menu_checks.h"

using brelix::Real80;
using brelix::fuzz::CheckMenu;
using brelix::fuzz::IsAngleText;
using brelix::fuzz::IsLocatorRow;
using brelix::fuzz::Require;
using brelix::fuzz::SameMenuData;
using brelix::menu::Menu;
using brelix::operator""_r80;

namespace {

constexpr int kRows[] = {9, 10, 12, 13, 16, 25};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int row = kRows[data[0] % 6];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.size() > 58) text.resize(58);  // the EditBuffer keeps its first 58 characters

  Menu menu = brelix::fuzz::FormattedMenu();
  menu.MenuRow = static_cast<std::int16_t>(row);
  const Menu before = menu;
  menu.EditBuffer = text;
  brelix::fuzz::RunTrapped([&] { brelix::entry::ParseCoordinates(menu); });

  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  const brelix::fuzz::Groups g = brelix::fuzz::ReadGroups(trimmed);
  const Real80 value =
      static_cast<Real80>(g.degrees) + g.minutes / 60.0_r80 + g.seconds / 3600.0_r80;
  const bool station = row < 15;
  const int max_degrees = (row == 9 || row == 12) ? 89 : 179;
  const bool accepted = g.valid && (!station || g.degrees <= max_degrees);

  Require(menu.ParseError == !accepted, "the parser's verdict differs from the text's groups");
  Require(menu.MenuRow == row, "the parser moved MenuRow");

  if (!accepted || !station) {
    Menu expected = before;
    if (accepted && row == 25 && g.degrees < 3)
      expected.DistanceUnit = static_cast<std::int16_t>(g.degrees);
    Require(SameMenuData(menu, expected), "a refused or plain-number text changed the Menu");
    Require(menu.ParsedLetter == before.ParsedLetter, "ParsedLetter changed without a station");
    if (accepted) Require(menu.WorkValue == value, "a plain number's degrees are wrong");
    return 0;
  }

  const char letter = trimmed.empty() ? '\0' : trimmed.back();
  const bool positive = letter == 'N' || letter == 'W';
  Require(menu.ParsedLetter == letter, "ParsedLetter is not the text's last character");
  Require(menu.WorkValue == (positive ? value : -value), "the parsed angle is wrong");
  Require(menu.StationCoord[row] == menu.WorkValue * brelix::calc::DegToRad,
          "the station does not hold the parsed angle");
  const bool latitude = row == 9 || row == 12;
  Require(IsAngleText(menu.RowText[row], latitude ? 90 : 180, latitude ? "NS" : "EW"),
          "the row text of an accepted angle is out of form");
  // The text shows what was typed, to the second.
  char shown[8];
  std::snprintf(shown, sizeof shown, "%02d%02d", g.minutes, g.seconds);
  Require(std::stoi(std::string(menu.RowText[row].view().substr(0, 3))) == g.degrees &&
              menu.RowText[row].view().substr(4, 2) == std::string_view(shown, 2) &&
              menu.RowText[row].view().substr(7, 2) == std::string_view(shown + 2, 2),
          "the row text does not show the typed degrees, minutes and seconds");
  Require(IsLocatorRow(menu.RowText[row < 12 ? 11 : 14]), "the station's locator is out of form");
  // The other station is untouched.
  const int other = row < 12 ? 12 : 9;
  Require(menu.StationCoord[other] == before.StationCoord[other] &&
              menu.StationCoord[other + 1] == before.StationCoord[other + 1] &&
              menu.RowText[other].view() == before.RowText[other].view() &&
              menu.RowText[other + 1].view() == before.RowText[other + 1].view(),
          "the other station moved");
  CheckMenu(menu);
  return 0;
}
