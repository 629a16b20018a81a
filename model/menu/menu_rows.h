// The Menu's rows and per-row tables, indexed by the screen row of the field (MenuRow), with
// the constants kept beside them. Data only: the operations live in their own modules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/menu/short_text.h"

namespace brelix::menu {

using RowTextType = ShortText<23>;
using EditBufferType = ShortText<58>;

// The Menu's rows by the screen row they are drawn on, which also indexes the per-row tables.
// Rows 9..19 take the cursor, 20..22 show results, 23 and 24 the station names; the distance
// unit has line 25 of the configuration file.
enum Row : std::int16_t {
  kEnterInRow = 8,
  kLatitudeA = 9,
  kLongitudeA = 10,
  kLocatorA = 11,
  kLatitudeB = 12,
  kLongitudeB = 13,
  kLocatorB = 14,
  kDistance = 15,
  kAzimuth = 16,
  kFrequency = 17,
  kGainA = 18,
  kGainB = 19,
  kLineOfSight = 20,
  kTropoScatter = 21,
  kReceived = 22,
  kNameA = 23,
  kNameB = 24,
  kUnitLine = 25,
};
// FieldValue's slot of the azimuth row holds no azimuth: it holds the distance in km, which the
// path-loss model works in whatever the unit shown. Read and write it by this name only.
inline constexpr int kDistanceKmSlot = kAzimuth;

// The two stations, and the rows that show each one's position and name.
enum class Station : std::uint8_t { kA, kB };
constexpr Row LatitudeRow(Station s) {
  return s == Station::kA ? kLatitudeA : kLatitudeB;
}
constexpr Row LongitudeRow(Station s) {
  return s == Station::kA ? kLongitudeA : kLongitudeB;
}
constexpr Row LocatorRow(Station s) {
  return s == Station::kA ? kLocatorA : kLocatorB;
}
constexpr Row NameRow(Station s) {
  return s == Station::kA ? kNameA : kNameB;
}
// The station a row counts for when a station's locator is to be redone: B from its latitude
// row on (the rows below B's count for B as well), A above it.
constexpr Station StationOfRow(int row) {
  return row >= kLatitudeB ? Station::kB : Station::kA;
}

constexpr bool IsLatitudeRow(int row) {
  return row == kLatitudeA || row == kLatitudeB;
}
constexpr bool IsLongitudeRow(int row) {
  return row == kLongitudeA || row == kLongitudeB;
}
constexpr bool IsLocatorRow(int row) {
  return row == kLocatorA || row == kLocatorB;
}
constexpr bool IsCoordinateRow(int row) {
  return IsLatitudeRow(row) || IsLongitudeRow(row);
}
// The number rows: frequency and gains, committed against FieldMin and FieldMax.
constexpr bool IsNumberRow(int row) {
  return row >= kFrequency && row <= kGainB;
}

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

// The widths the screen layout depends on.
template <std::size_t N>
constexpr bool AllOfWidth(const std::array<std::string_view, N>& texts, std::size_t first,
                          std::size_t last, std::size_t width) {
  for (std::size_t i = first; i <= last; ++i) {
    if (texts[i].size() != width) return false;
  }
  return true;
}
static_assert(AllOfWidth(RowLabel, kEnterInRow, kNameB, 20), "labels fill columns 23..42");
static_assert(AllOfWidth(LimitText, 12, kSavedLimitText, 14), "limit texts fill 14 columns");
static_assert(AllOfWidth(UnitLabel, 0, UnitLabel.size() - 1, 6), "unit labels fill 6 columns");
static_assert(AllOfWidth(RowUnitLabel, kFrequency, kReceived, 6), "unit labels fill 6 columns");
// Each station row shows the limits of its kind, each value row its own.
static_assert(LimitText[LimitTextFor(kLatitudeA)] == " 0 to 89:59:59" &&
              LimitText[LimitTextFor(kLatitudeB)] == " 0 to 89:59:59");
static_assert(LimitText[LimitTextFor(kLongitudeA)] == "0 to 179:59:59" &&
              LimitText[LimitTextFor(kLongitudeB)] == "0 to 179:59:59");
static_assert(LimitText[LimitTextFor(kLocatorA)] == "AA00AA  RR99XX" &&
              LimitText[LimitTextFor(kLocatorB)] == "AA00AA  RR99XX");
static_assert(LimitText[LimitTextFor(kDistance)] == "0.001 20020 km" &&
              LimitText[LimitTextFor(kAzimuth)] == "0 to 359:59:59");
static_assert(LimitText[LimitTextFor(kFrequency)] == " 30 to 100000 " &&
              LimitText[LimitTextFor(kGainB)] == " 6.0 to 60.0  ");

}  // namespace brelix::menu
