// Properties of the Menu's state that hold after every input, checked by the fuzz targets and
// the stress tests; a broken one prints what broke and aborts, which the fuzzer reports.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "model/calc/angles.h"
#include "model/entry/menu_calc.h"
#include "model/menu/menu_state.h"
#include "program/app/fault_trap.h"

namespace brelix::fuzz {

// Prints the message and aborts.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}
inline void Require(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// Runs part of the program as the program runs: with the floating-point traps for division by
// zero, overflow and invalid operation on, where a fault is a run-time error that ends it.
template <typename Body>
void RunTrapped(Body&& body) {
  const auto fault = app::RunTrappingFaults(std::forward<Body>(body));
  if (fault) {
    std::fprintf(stderr, "run-time error %d\n", fault->code);
    Fail("a floating-point fault in the program's arithmetic (a run-time error)");
  }
}

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An angle text as the Menu shows it: degrees right-aligned in three places (at most
// max_degrees, and then no minutes or seconds), two-digit minutes and seconds below 60, a blank,
// one of the letters (or a blank) and a blank.
inline bool IsAngleText(std::string_view t, int max_degrees, std::string_view letters) {
  if (t.size() != 12) return false;
  int degrees = 0;
  bool seen_digit = false;
  for (int i = 0; i < 3; ++i) {
    if (IsDigit(t[i])) {
      seen_digit = true;
      degrees = degrees * 10 + (t[i] - '0');
    } else if (t[i] != ' ' || seen_digit) {
      return false;
    }
  }
  if (!seen_digit || t[2] == ' ') return false;
  if (t[3] != ':' || t[6] != ':') return false;
  if (!IsDigit(t[4]) || !IsDigit(t[5]) || !IsDigit(t[7]) || !IsDigit(t[8])) return false;
  if (t[4] > '5' || t[7] > '5') return false;
  const bool rest_zero = t[4] == '0' && t[5] == '0' && t[7] == '0' && t[8] == '0';
  if (degrees > max_degrees || (degrees == max_degrees && !rest_zero)) return false;
  if (t[9] != ' ' || t[11] != ' ') return false;
  return t[10] == ' ' || letters.find(t[10]) != std::string_view::npos;
}

// The six characters of a Maidenhead locator: A-R A-R 0-9 0-9 A-X A-X.
inline bool IsLocator(std::string_view s) {
  auto in = [](char c, char lo, char hi) { return c >= lo && c <= hi; };
  return s.size() == 6 && in(s[0], 'A', 'R') && in(s[1], 'A', 'R') && IsDigit(s[2]) &&
         IsDigit(s[3]) && in(s[4], 'A', 'X') && in(s[5], 'A', 'X');
}

// A locator row: three blanks, a locator, three blanks.
inline bool IsLocatorRow(std::string_view t) {
  return t.size() == 12 && t.substr(0, 3) == "   " && t.substr(9) == "   " &&
         IsLocator(t.substr(3, 6));
}

// Everything that must hold of a Menu between two keys: stations within their ranges, their
// texts and locators well formed, the stored numbers within their limits, a valid unit.
inline void CheckMenu(const menu::Menu& m) {
  // A coordinate may sit on its limit, and a hair beyond it through the conversion to radians.
  constexpr Real80 kLatitudeLimit = 1.5707963267948966_r80 * (1 + 1e-15_r80);
  constexpr Real80 kLongitudeLimit = 3.1415926535897932_r80 * (1 + 1e-15_r80);
  for (int row : {9, 12}) {
    Require(real80::Fabs(m.StationCoord[row]) <= kLatitudeLimit, "a latitude beyond 90 degrees");
    const auto& text = m.RowText[row];
    Require(text.empty() || IsAngleText(text, 90, "NS"), "a latitude text out of form");
  }
  for (int row : {10, 13}) {
    Require(real80::Fabs(m.StationCoord[row]) <= kLongitudeLimit, "a longitude beyond 180 degrees");
    const auto& text = m.RowText[row];
    Require(text.empty() || IsAngleText(text, 180, "EW"), "a longitude text out of form");
  }
  for (int row : {11, 14}) {
    const auto& text = m.RowText[row];
    if (!text.empty() && !IsLocatorRow(text)) {
      std::fprintf(stderr, "row %d \"%.*s\" for %.12f, %.12f degrees\n", row,
                   static_cast<int>(text.size()), text.view().data(),
                   static_cast<double>(m.StationCoord[row - 2] / calc::DegToRad),
                   static_cast<double>(m.StationCoord[row - 1] / calc::DegToRad));
      Fail("a locator row out of form");
    }
  }
  Require(m.DistanceUnit >= 0 && m.DistanceUnit <= 2, "a distance unit other than 0, 1, 2");
  for (int row = 17; row <= 19; ++row) {
    const double v = m.FieldValue[row];
    Require(v > menu::FieldMin[row] && v < menu::FieldMax[row],
            "a frequency or gain outside its limits");
  }
  for (const auto& text : m.RowText) Require(text.size() <= 23, "a row text beyond 23 characters");
  Require(m.EditBuffer.size() <= 58, "an edit buffer beyond 58 characters");
}

// A fresh Menu with its four station rows and both locators formatted from the default
// stations, as the Menu shows them after start-up without a configuration file.
inline menu::Menu FormattedMenu() {
  menu::Menu m;
  for (int row : {9, 10, 12, 13}) {
    m.MenuRow = static_cast<std::int16_t>(row);
    m.WorkValue = m.StationCoord[row] / calc::DegToRad;
    entry::FormatRow(m, entry::FormatTarget::CursorRow());
  }
  m.MenuRow = 9;
  return m;
}

// Whether two Menus hold the same inputs and texts (stations, numbers, names, unit, all row
// texts): what a refused input must leave alone.
inline bool SameMenuData(const menu::Menu& a, const menu::Menu& b) {
  for (int row = 9; row <= 24; ++row) {
    if (a.RowText[row].view() != b.RowText[row].view()) return false;
  }
  for (int row : {9, 10, 12, 13}) {
    if (a.StationCoord[row] != b.StationCoord[row]) return false;
  }
  for (int row = 15; row <= 22; ++row) {
    // Compared as stored bits, so that a NaN slot equals itself.
    if (std::memcmp(&a.FieldValue[row], &b.FieldValue[row], sizeof(double)) != 0) return false;
  }
  return a.DistanceUnit == b.DistanceUnit;
}

// BRELIX.CFG as a save writes it: 16 lines of 33 characters and the unit line, CR LF each.
// Empty when it is well formed, else what is wrong.
inline const char* SavedMenuFault(std::string_view bytes) {
  std::size_t pos = 0;
  for (int line = 1; line <= 17; ++line) {
    const std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string_view::npos) return "a saved Menu with fewer than 17 lines";
    const std::size_t length = end - pos;
    if (line <= 16 && length != 33) return "a saved Menu line that is not 33 characters";
    if (line == 17 && (length != 1 || bytes[pos] < '0' || bytes[pos] > '2')) {
      return "a saved unit line that is not 0, 1 or 2";
    }
    pos = end + 2;
  }
  return pos == bytes.size() ? nullptr : "a saved Menu with more than 17 lines";
}

// BRELIX.DOC as the help viewer writes it: 60 lines of 77 characters, CR LF each.
inline const char* SavedHelpFault(std::string_view bytes) {
  if (bytes.size() != 60 * 79) return "a help document that is not 60 lines of 77 characters";
  for (std::size_t line = 0; line < 60; ++line) {
    if (bytes.substr(line * 79 + 77, 2) != "\r\n") return "a help document line not 77 long";
  }
  return nullptr;
}

}  // namespace brelix::fuzz
