// The Menu's rows and per-row tables, indexed by the screen row of the field (MenuRow), with
// the constants kept beside them, the values the Menu starts with, and the state that the data
// entry and the calculations share. Data only: the operations live in their own modules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "entry/short_text.h"

namespace brelix::entry {

using RowTextType = ShortText<23>;
using EditBufferType = ShortText<58>;

inline constexpr int kFirstCursorRow = 9;  // the row cursor moves over rows 9..19
inline constexpr int kLastCursorRow = 19;
inline constexpr int kLabelColumn = 23;     // where RowLabel is drawn
inline constexpr int kValueColumn = 44;     // where RowText is drawn on rows 9..22
inline constexpr int kNameColumn = 33;      // where the station names are drawn, rows 23, 24
inline constexpr int kLastEditColumn = 54;  // the cursor never goes right of it
inline constexpr int kLineEndColumn = 55;   // the last cell that shifting writes

// Labels of rows 8..24, 20 characters each, drawn at kLabelColumn.
inline constexpr std::array<std::string_view, 25> RowLabel = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "          Enter in..",  //  8
    "Station A Latitude..",  //  9
    "Station A Longitude.",  // 10
    "Station A Maidenhead",  // 11
    "Station B Latitude..",  // 12
    "Station B Longitude.",  // 13
    "Station B Maidenhead",  // 14
    "Distance StnA > StnB",  // 15
    "Azimuth  StnA > StnB",  // 16
    "Frequency for calc..",  // 17
    "Antenna gain at StnA",  // 18
    "Antenna gain at StnB",  // 19
    "Line of sight loss  ",  // 20
    "Tropo scatter loss  ",  // 21
    "RX signal for 1W TX ",  // 22
    "Station A           ",  // 23
    "Station B           ",  // 24
};

constexpr bool IsCursorRow(int row) {
  return row >= kFirstCursorRow && row <= kLastCursorRow;
}

// Tab stops and the End key's column of rows 9..19.
struct ColumnEntry {
  std::uint8_t FirstTabColumn;
  std::uint8_t LastTabColumn;
  std::uint8_t EndColumn;
};
inline constexpr std::array<ColumnEntry, 20> ColumnTable = {{
    {},           {}, {}, {}, {}, {}, {}, {}, {}, {45, 54, 54},  //  9 latitude A
    {44, 54, 54},                                                // 10 longitude A
    {47, 47, 52},                                                // 11 locator A
    {45, 54, 54},                                                // 12 latitude B
    {44, 54, 54},                                                // 13 longitude B
    {47, 47, 52},                                                // 14 locator B
    {44, 44, 49},                                                // 15 distance
    {44, 51, 52},                                                // 16 azimuth
    {45, 45, 49},                                                // 17 frequency
    {45, 45, 49},                                                // 18 gain A
    {45, 45, 49},                                                // 19 gain B
}};

// Distance units: 0 km, 1 statute miles, 2 nautical miles.
inline constexpr std::array<std::string_view, 3> UnitLabel = {" km   ", " miles", " nt.ml"};
// The index into the unit tables of a DistanceUnit: one out of range counts as km.
constexpr std::size_t UnitIndex(std::int16_t distance_unit) {
  return distance_unit >= 0 && distance_unit <= 2 ? static_cast<std::size_t>(distance_unit) : 0;
}

// Unit labels of rows 17..22, six characters each.
inline constexpr std::array<std::string_view, 23> RowUnitLabel = {
    "", "", "", "", "", "",       "",       "",       "",       "",       "",       "",
    "", "", "", "", "", " MHz  ", " dBi  ", " dBi  ", " dB   ", " dB   ", " dBm  ",
};

// Strict limits of rows 17..19: a value v is accepted only when FieldMin < v < FieldMax.
inline constexpr std::array<double, 20> FieldMin = {0, 0, 0, 0, 0, 0, 0, 0,     0,    0,
                                                    0, 0, 0, 0, 0, 0, 0, 29.99, 5.99, 5.99};
inline constexpr std::array<double, 20> FieldMax = {0, 0, 0, 0, 0, 0, 0, 0,        0,      0,
                                                    0, 0, 0, 0, 0, 0, 0, 100000.1, 60.001, 60.001};

// Limit texts k = 12..20, 14 characters each, shown at column 32 of row 27.
inline constexpr std::array<std::string_view, 21> LimitText = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    " 0 to 89:59:59",  // 12: rows 9, 12
    "0 to 179:59:59",  // 13: rows 10, 13
    "AA00AA  RR99XX",  // 14: rows 11, 14
    "0.001 20020 km",  // 15: row 15
    "0 to 359:59:59",  // 16: row 16
    " 30 to 100000 ",  // 17
    " 6.0 to 60.0  ",  // 18
    " 6.0 to 60.0  ",  // 19
    "Saved the Menu",  // 20: after F5 saved the Menu
};
inline constexpr int kSavedLimitText = 20;
// The limit text shown for a row 9..19.
constexpr int LimitTextFor(int row) {
  return row <= 11 ? row + 3 : row;
}

// Grid-centre characters completing a short locator, positions 3..6: row 0 for 2 or 3 typed
// characters, row 1 for 4 or 5.
inline constexpr std::string_view LocatorPadding = "55AA55MM";

// The Menu's state: every per-row table indexed by MenuRow, and the values that pass between
// parsing, calculation and formatting. A test makes a fresh one; the defaults are in place.
struct Menu {
  std::array<RowTextType, 26> RowText{};       // rows 9..24; empty at start
  std::array<long double, 26> StationCoord{};  // rows 9, 10, 12, 13: radians, N and W > 0
  std::array<double, 26> FieldValue{};         // rows 15..22
  std::array<bool, 26> ResultValid{};          // rows 20..22

  std::int16_t MenuRow = 0;       // 0 until the Menu is first loaded, then 9..19
  std::int16_t MenuColumn = 45;   // the cursor's screen column
  std::int16_t DistanceUnit = 0;  // 0 km, 1 miles, 2 nautical miles

  long double WorkValue = 0;       // degrees, or a typed distance
  long double CentralAngle = 0;    // radians between the stations
  long double EnteredAzimuth = 0;  // degrees, the azimuth last typed in row 16

  EditBufferType EditBuffer;  // screen read-back, parsing and file lines
  bool ParseError = false;    // set by ParseCoordinates, cleared before each key
  char ParsedLetter = ' ';    // last character of a coordinate text that passed

  // Flags of the main loop.
  bool FullRepaint = true;   // repaint the whole Menu on the next pass
  bool EditPending = false;  // the current row's screen text differs from its RowText
  bool BeepOn = true;        // the error beep sounds
  char KeyChar = ' ';        // the last key's character, upper-cased on the Menu

  Menu() {
    StationCoord[9] = -0.5911818029L;   // 33:52:20 S
    StationCoord[10] = -2.6390832733L;  // 151:12:30 E
    StationCoord[12] = -0.57799487L;    // 33:07:00 S
    StationCoord[13] = -2.58628706L;    // 148:11:00 E
    FieldValue[17] = 432.0;             // MHz
    FieldValue[18] = 20.0;              // dBi
    FieldValue[19] = 20.0;              // dBi
  }
};

}  // namespace brelix::entry
