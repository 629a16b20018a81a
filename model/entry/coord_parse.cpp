// Degrees, minutes and seconds typed as text: up to three groups of digits separated by anything
// else, and the hemisphere letter as the last character.
#include "model/entry/coord_parse.h"

#include <cstdint>

#include "base/real80/real80.h"
#include "model/entry/menu_calc.h"
#include "model/menu/characters.h"

namespace brelix::entry {
namespace {

constexpr int kMaxGroupDigits = 3;
constexpr int kMaxMinutes = 59, kMaxSeconds = 59;
constexpr int kMaxLatitude_deg = 89, kMaxLongitude_deg = 179;
constexpr int kFirstPlainRow = menu::kDistance;  // rows from here on take the number only
constexpr int kUnitCount = 3;

// Reads the next group of digits from `pos`: skips what is not a digit before the first digit,
// and consumes the first non-digit after it. False when the group reaches a fourth digit.
bool ReadGroup(const menu::EditBufferType& text, std::size_t& pos, std::int16_t& value) {
  int digits = 0;
  value = 0;
  while (pos < text.size()) {
    const char ch = text[pos++];
    if (menu::IsDigit(ch)) {
      if (++digits > kMaxGroupDigits) return false;
      value = static_cast<std::int16_t>(value * 10 + (ch - '0'));
    } else if (digits > 0) {
      break;
    }
  }
  return true;
}

}  // namespace

void ParseCoordinates(menu::Menu& menu) {
  auto& text = menu.EditBuffer;
  while (!text.empty() && text.back() == ' ') text.PopBack();

  std::size_t pos = 0;
  std::int16_t degrees = 0, minutes = 0, seconds = 0;
  if (!ReadGroup(text, pos, degrees) || !ReadGroup(text, pos, minutes) ||
      !ReadGroup(text, pos, seconds) || minutes > kMaxMinutes || seconds > kMaxSeconds) {
    menu.ParseError = true;
    return;
  }
  menu.WorkValue = static_cast<Real80>(degrees) + static_cast<Real80>(minutes) / 60 +
                   static_cast<Real80>(seconds) / 3600;

  const int row = menu.MenuRow;
  if (row >= kFirstPlainRow) {
    if (row == menu::kUnitLine && degrees < kUnitCount) menu.DistanceUnit = degrees;
    return;
  }
  // The limit is on the whole degrees, so 89 59 59 and 179 59 59 pass.
  if ((menu::IsLatitudeRow(row) && degrees > kMaxLatitude_deg) ||
      (menu::IsLongitudeRow(row) && degrees > kMaxLongitude_deg)) {
    menu.ParseError = true;
    return;
  }
  // North and west are positive; any other last character, a digit too, makes the value south
  // or east.
  menu.ParsedLetter = text.empty() ? '\0' : text.back();
  if (menu.ParsedLetter != 'N' && menu.ParsedLetter != 'W') menu.WorkValue = -menu.WorkValue;
  entry::FormatRow(menu, entry::FormatTarget::CursorRow());
}

}  // namespace brelix::entry
