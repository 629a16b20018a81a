// The commit of an edited Menu field: the text as the screen shows it is checked by the rules of
// its row, stored and recalculated, or refused with the Menu's values as they were.
#include "entry/field_commit.h"

#include "entry/characters.h"
#include "entry/coord_parse.h"
#include "entry/decimal_number.h"
#include "entry/menu_calc.h"

namespace brelix::entry {
namespace {

void DropTrailingNonDigits(EditBufferType& text) {
  while (!text.empty() && !IsDigit(text.back())) text.PopBack();
}

// Rows 17..19: a number strictly inside the row's limits becomes its value, and the path-loss
// rows are computed from it.
bool CommitNumberField(Menu& menu, std::size_t row) {
  const auto number = ReadDecimalNumber(menu.EditBuffer.view());
  if (!number) return false;
  const auto value = static_cast<double>(*number);  // the slot and its limits are 64-bit
  if (value <= FieldMin[row] || value >= FieldMax[row]) return false;
  menu.FieldValue[row] = value;
  entry::FormatRow(menu, static_cast<std::int16_t>(row));
  return true;
}

// Checks and stores the row's text from menu.EditBuffer; false when it is refused.
bool StoreField(Menu& menu) {
  const int row = menu.MenuRow;
  switch (row) {
    case 11:
    case 14:
      return entry::DecodeLocator(menu);
    case 9:
    case 10:
    case 12:
    case 13:
      ParseCoordinates(menu);
      return true;  // a refused coordinate leaves ParseError set
    case 15: {
      DropTrailingNonDigits(menu.EditBuffer);
      const auto distance = ReadDecimalNumber(menu.EditBuffer.view());
      if (!distance) return false;
      menu.WorkValue = *distance;
      return entry::CommitDistance(menu);
    }
    case 16:
      DropTrailingNonDigits(menu.EditBuffer);
      ParseCoordinates(menu);
      if (menu.ParseError) return false;
      return entry::CommitAzimuth(menu);
    case 17:
    case 18:
    case 19:
      DropTrailingNonDigits(menu.EditBuffer);
      return CommitNumberField(menu, static_cast<std::size_t>(row));
    default:
      return false;
  }
}

}  // namespace

CommitVerdict CommitField(Menu& menu, std::string_view field_text) {
  menu.EditBuffer = field_text;
  const bool stored = StoreField(menu);
  if (!stored || menu.ParseError) return CommitVerdict::kRefused;
  // A station's new position no longer belongs to its old name; rows 15 and 16 move B.
  if (menu.MenuRow < 12) {
    menu.RowText[23] = "";
  } else if (menu.MenuRow < 17) {
    menu.RowText[24] = "";
  }
  return CommitVerdict::kStored;
}

}  // namespace brelix::entry
