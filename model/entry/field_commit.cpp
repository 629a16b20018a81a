// The commit of an edited Menu field: the text as the screen shows it is checked by the rules of
// its row, stored and recalculated, or refused with the Menu's values as they were.
#include "model/entry/field_commit.h"

#include <optional>

#include "model/entry/coord_parse.h"
#include "model/entry/decimal_number.h"
#include "model/entry/menu_calc.h"
#include "model/menu/characters.h"

namespace brelix::entry {
namespace {

void DropTrailingNonDigits(menu::EditBufferType& text) {
  while (!text.empty() && !menu::IsDigit(text.back())) text.PopBack();
}

// Rows 17..19: a number strictly inside the row's limits becomes its value, and the path-loss
// rows are computed from it.
bool CommitNumberField(menu::Menu& menu, std::size_t row) {
  const auto number = ReadDecimalNumber(menu.EditBuffer.view());
  if (!number) return false;
  const auto value = static_cast<double>(*number);  // the slot and its limits are 64-bit
  if (value <= menu::FieldMin[row] || value >= menu::FieldMax[row]) return false;
  menu.FieldValue[row] = value;
  entry::FormatRow(menu, FormatTarget::Row(static_cast<menu::Row>(row)));
  return true;
}

// The station a stored row moves: A by its own rows, B by its own and by the distance and the
// azimuth, which place B from A; none by the frequency and the gains.
std::optional<menu::Station> StationMovedBy(int row) {
  if (row < menu::kLatitudeB) return menu::Station::kA;
  if (row < menu::kFrequency) return menu::Station::kB;
  return std::nullopt;
}

// Checks and stores the row's text from menu.EditBuffer; false when it is refused.
bool StoreField(menu::Menu& menu) {
  const int row = menu.MenuRow;
  switch (row) {
    case menu::kLocatorA:
    case menu::kLocatorB:
      return entry::DecodeLocator(menu);
    case menu::kLatitudeA:
    case menu::kLongitudeA:
    case menu::kLatitudeB:
    case menu::kLongitudeB:
      ParseCoordinates(menu);
      return true;  // a refused coordinate leaves ParseError set
    case menu::kDistance: {
      DropTrailingNonDigits(menu.EditBuffer);
      const auto distance = ReadDecimalNumber(menu.EditBuffer.view());
      if (!distance) return false;
      menu.WorkValue = *distance;
      return entry::CommitDistance(menu);
    }
    case menu::kAzimuth:
      DropTrailingNonDigits(menu.EditBuffer);
      ParseCoordinates(menu);
      if (menu.ParseError) return false;
      return entry::CommitAzimuth(menu);
    case menu::kFrequency:
    case menu::kGainA:
    case menu::kGainB:
      DropTrailingNonDigits(menu.EditBuffer);
      return CommitNumberField(menu, static_cast<std::size_t>(row));
    default:
      return false;
  }
}

}  // namespace

CommitVerdict CommitField(menu::Menu& menu, std::string_view field_text) {
  menu.EditBuffer = field_text;
  const bool stored = StoreField(menu);
  if (!stored || menu.ParseError) return CommitVerdict::kRefused;
  // A station's new position no longer belongs to its old name.
  if (const auto moved = StationMovedBy(menu.MenuRow)) menu.RowText[menu::NameRow(*moved)] = "";
  return CommitVerdict::kStored;
}

}  // namespace brelix::entry
