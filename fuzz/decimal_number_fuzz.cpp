// Fuzzes the decimal-number reader of the field commit, alone on arbitrary text and inside the
// commit of the distance, frequency and gain rows with a field typed from the keys those rows
// take. The first byte picks the mode, the row and the distance unit. After each input: the
// reader's verdict agrees with an independent reading of the number's form and its value with
// the C library's; a refused commit leaves the Menu as it was; an accepted one stores a value
// within the row's limits.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "model/calc/earth.h"
#include "model/entry/decimal_number.h"
#include "program/app/field_entry.h"
#include "program/screen/text_screen.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"

using brelix::Real80;
using brelix::fuzz::CheckMenu;
using brelix::fuzz::Require;
using brelix::fuzz::SameMenuData;
using brelix::operator""_r80;
namespace real80 = brelix::real80;

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits with an optional point (a digit on one side at least), then optionally E and a signed
// exponent, after leading blanks: the whole text.
bool IsDecimalNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t mantissa_digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

// Texts whose reading is a matter of taste (other white space, a lowercase exponent letter):
// only that nothing breaks.
bool Ambiguous(const std::string& text) {
  return text.find_first_of("\t\n\v\f\re") != std::string::npos;
}

void CheckReader(const std::string& text) {
  std::optional<Real80> v;
  brelix::fuzz::RunTrapped([&] { v = brelix::entry::ReadDecimalNumber(text); });
  if (v) Require(*v == *v && *v >= 0, "a number read as NaN or below zero");
  if (Ambiguous(text)) return;
  const bool expected = IsDecimalNumber(text);
  const Real80 reference = expected ? real80::FromDecimal(text.c_str()) : 0;
  // Beyond the range of the 64-bit slots where every number ends: either verdict will do.
  if (expected && !(reference <= static_cast<Real80>(DBL_MAX))) return;
  Require(v.has_value() == expected, "the number reader's verdict differs from the text's form");
  if (!v) return;
  if (reference < 1e-4000_r80) {
    Require(*v <= 1e-4000_r80, "a tiny number read as a large one");
    return;
  }
  Require(real80::Fabs(*v - reference) <= 1e-12_r80 * reference,
          "a number read with the wrong value");
}

// Values this close to a limit may fall either side of it with the rounding of the reading.
bool NearLimit(Real80 v, Real80 limit) {
  return real80::Fabs(v - limit) <= 1e-9_r80 * real80::Fabs(limit);
}

constexpr char kNumberRowKeys[] = "0123456789.0123456789. EXAM:";
constexpr int kRows[] = {15, 17, 18, 19};

void CheckCommit(int row, int unit, const std::string& typed) {
  static auto machine = brelix::fuzz::MakeMachine();
  auto& p = machine->program;
  machine->host.after_last_key = brelix::test::AfterLastKey::kLetTimePass;
  p.menu = brelix::fuzz::FormattedMenu();
  p.menu.DistanceUnit = static_cast<std::int16_t>(unit);
  p.menu.RowText[23] = "Start";
  p.menu.RowText[24] = "End";
  brelix::fuzz::PaintMenu(p);
  p.menu.MenuRow = static_cast<std::int16_t>(row);
  const brelix::menu::Menu before = p.menu;

  brelix::screen::PutText(p.screen, brelix::menu::kValueColumn, row, typed);
  p.menu.EditPending = true;
  brelix::fuzz::RunTrapped([&] { brelix::app::CommitEditedField(p.screen, p.menu); });
  Require(p.menu.MenuRow == row, "the commit moved MenuRow");
  Require(!p.menu.EditPending, "the commit left an edit pending");

  // What the commit reads: the field without its trailing non-digits.
  std::string number = typed;
  while (!number.empty() && !IsDigit(number.back())) number.pop_back();
  bool expected = IsDecimalNumber(number);
  bool sure = true;
  if (expected) {
    const Real80 v = real80::FromDecimal(number.c_str());
    if (row == 15) {
      const Real80 delta = v / brelix::calc::kEarthRadius[unit];
      expected = delta >= 1.5692245e-07_r80 && delta <= 3.141587813_r80;
      sure = !NearLimit(delta, 1.5692245e-07_r80) && !NearLimit(delta, 3.141587813_r80);
    } else {
      const double d = static_cast<double>(v);
      expected = d > brelix::menu::FieldMin[row] && d < brelix::menu::FieldMax[row];
      sure =
          !NearLimit(v, brelix::menu::FieldMin[row]) && !NearLimit(v, brelix::menu::FieldMax[row]);
    }
  }
  const bool unchanged = SameMenuData(p.menu, before);
  if (!expected) Require(unchanged, "a refused number changed the Menu");
  if (expected && sure && row != 15) {
    const double reference = static_cast<double>(real80::FromDecimal(number.c_str()));
    Require(std::fabs(p.menu.FieldValue[row] - reference) <= 1e-12 * reference,
            "an accepted number was not stored");
  }
  if (expected && sure && row == 15) {
    Require(p.menu.RowText[24].empty(), "a new distance kept station B's name");
    Require(p.menu.StationCoord[9] == before.StationCoord[9] &&
                p.menu.StationCoord[10] == before.StationCoord[10],
            "a new distance moved station A");
  }
  CheckMenu(p.menu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  if ((mode & 1) == 0) {
    CheckReader(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  std::string typed;
  for (std::size_t i = 1; i < size && typed.size() < 12; ++i) {
    typed += kNumberRowKeys[data[i] % (sizeof kNumberRowKeys - 1)];
  }
  typed.resize(12, ' ');
  CheckCommit(kRows[(mode >> 1) % 4], (mode >> 3) % 3, typed);
  return 0;
}
