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

#include "calc/earth.h"
#include "entry/field_commit.h"
#include "fuzz/support/menu_checks.h"
#include "fuzz/support/program_setup.h"
#include "screen/text_screen.h"

using brelix::fuzz::CheckMenu;
using brelix::fuzz::Require;
using brelix::fuzz::SameMenuData;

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
  std::optional<long double> v;
  brelix::fuzz::RunTrapped([&] { v = brelix::entry::ReadDecimalNumber(text); });
  if (v) Require(!std::isnan(*v) && *v >= 0, "a number read as NaN or below zero");
  if (Ambiguous(text)) return;
  const bool expected = IsDecimalNumber(text);
  const long double reference = expected ? std::strtold(text.c_str(), nullptr) : 0;
  // Beyond the range of the 64-bit slots where every number ends: either verdict will do.
  if (expected && !(reference <= static_cast<long double>(DBL_MAX))) return;
  Require(v.has_value() == expected, "the number reader's verdict differs from the text's form");
  if (!v) return;
  if (reference < 1e-4000L) {
    Require(*v <= 1e-4000L, "a tiny number read as a large one");
    return;
  }
  Require(std::fabs(*v - reference) <= 1e-12L * reference, "a number read with the wrong value");
}

// Values this close to a limit may fall either side of it with the rounding of the reading.
bool NearLimit(long double v, long double limit) {
  return std::fabs(v - limit) <= 1e-9L * std::fabs(limit);
}

constexpr char kNumberRowKeys[] = "0123456789.0123456789. EXAM:";
constexpr int kRows[] = {15, 17, 18, 19};

void CheckCommit(int row, int unit, const std::string& typed) {
  static auto machine = brelix::fuzz::MakeMachine();
  auto& p = machine->program;
  machine->host.end_program_when_done = false;
  p.menu = brelix::fuzz::FormattedMenu();
  p.menu.DistanceUnit = static_cast<std::int16_t>(unit);
  p.menu.RowText[23] = "Start";
  p.menu.RowText[24] = "End";
  brelix::fuzz::PaintMenu(p);
  p.menu.MenuRow = static_cast<std::int16_t>(row);
  const brelix::entry::Menu before = p.menu;

  brelix::screen::PutText(p.screen, brelix::entry::kValueColumn, row, typed);
  p.menu.EditPending = true;
  brelix::fuzz::RunTrapped([&] { brelix::entry::CommitField(p.menu, p.screen); });
  Require(p.menu.MenuRow == row, "the commit moved MenuRow");
  Require(!p.menu.EditPending, "the commit left an edit pending");

  // What the commit reads: the field without its trailing non-digits.
  std::string number = typed;
  while (!number.empty() && !IsDigit(number.back())) number.pop_back();
  bool expected = IsDecimalNumber(number);
  bool sure = true;
  if (expected) {
    const long double v = std::strtold(number.c_str(), nullptr);
    if (row == 15) {
      const long double delta = v / brelix::calc::kEarthRadius[unit];
      expected = delta >= 1.5692245e-07L && delta <= 3.141587813L;
      sure = !NearLimit(delta, 1.5692245e-07L) && !NearLimit(delta, 3.141587813L);
    } else {
      const double d = static_cast<double>(v);
      expected = d > brelix::entry::FieldMin[row] && d < brelix::entry::FieldMax[row];
      sure = !NearLimit(v, brelix::entry::FieldMin[row]) &&
             !NearLimit(v, brelix::entry::FieldMax[row]);
    }
  }
  const bool unchanged = SameMenuData(p.menu, before);
  if (!expected) Require(unchanged, "a refused number changed the Menu");
  if (expected && sure && row != 15) {
    const double reference = static_cast<double>(std::strtold(number.c_str(), nullptr));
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
