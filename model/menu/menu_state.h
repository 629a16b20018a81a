// The Menu's state: the values the Menu starts with, and what the data entry, the calculations,
// the files and the painting share. A test makes a fresh one.
#pragma once

#include <array>
#include <cstdint>

#include "base/real80/real80.h"
#include "model/menu/menu_rows.h"

namespace brelix::menu {

// The path-loss inputs the Menu starts with.
inline constexpr double kDefaultFrequency_MHz = 432.0;
inline constexpr double kDefaultGain_dBi = 20.0;

// The Menu's state: every per-row table indexed by MenuRow, and the values that pass between
// parsing, calculation and formatting. A test makes a fresh one; the defaults are in place.
struct Menu {
  std::array<RowTextType, 26> RowText{};  // rows 9..24; empty at start
  std::array<Real80, 26> StationCoord{};  // rows 9, 10, 12, 13: radians, N and W > 0
  std::array<double, 26> FieldValue{};    // rows 15..22
  std::array<bool, 26> ResultValid{};     // rows 20..22

  std::int16_t MenuRow = 0;       // 0 until the Menu is first loaded, then 9..19
  std::int16_t MenuColumn = 45;   // the cursor's screen column
  std::int16_t DistanceUnit = 0;  // 0 km, 1 miles, 2 nautical miles

  Real80 WorkValue = 0;       // degrees, or a typed distance
  Real80 CentralAngle = 0;    // radians between the stations
  Real80 EnteredAzimuth = 0;  // degrees, the azimuth last typed in row 16

  EditBufferType EditBuffer;  // screen read-back, parsing and file lines
  bool ParseError = false;    // set by ParseCoordinates, cleared before each key
  char ParsedLetter = ' ';    // last character of a coordinate text that passed

  // Flags of the main loop.
  bool FullRepaint = true;   // repaint the whole Menu on the next pass
  bool EditPending = false;  // the current row's screen text differs from its RowText
  bool BeepOn = true;        // the error beep sounds
  char KeyChar = ' ';        // the last key's character, upper-cased on the Menu

  Menu() {
    StationCoord[kLatitudeA] = -0.5911818029_r80;   // 33:52:20 S
    StationCoord[kLongitudeA] = -2.6390832733_r80;  // 151:12:30 E
    StationCoord[kLatitudeB] = -0.57799487_r80;     // 33:07:00 S
    StationCoord[kLongitudeB] = -2.58628706_r80;    // 148:11:00 E
    FieldValue[kFrequency] = kDefaultFrequency_MHz;
    FieldValue[kGainA] = kDefaultGain_dBi;
    FieldValue[kGainB] = kDefaultGain_dBi;
  }
};

}  // namespace brelix::menu
