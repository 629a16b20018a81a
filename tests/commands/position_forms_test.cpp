// The forms of a latitude and a longitude that people paste: hemisphere letters before or after,
// degree, minute and second signs in UTF-8, Latin-1 and ASCII, blanks or a comma between the two;
// the ambiguous and out-of-range texts refused with the accepted forms; several positions in one
// text, as a command line or a filter line holds them.
#include <gtest/gtest.h>

#include <string>

#include "commands/calc/calc_line.h"
#include "commands/common/locator_text.h"
#include "commands/common/position_text.h"

namespace brelix::commands {
namespace {

// The Menu's sum of a typed d:mm:ss, in its order.
Real80 Dms(int degrees, int minutes, int seconds) {
  return static_cast<Real80>(degrees) + static_cast<Real80>(minutes) / 60 +
         static_cast<Real80>(seconds) / 3600;
}

TEST(PositionForms, ReadToTheBit) {
  const Real80 london_lat = Dms(51, 30, 26), london_lon = -Dms(0, 7, 39);
  const struct {
    std::string text;
    Real80 latitude_deg, longitude_deg;
  } cases[] = {
      // Decimal degrees with the letter after, before, apart, and a comma or blanks between.
      {"51.5N,0.12W", 51.5_r80, -0.12_r80},
      {"51.5n 0.12w", 51.5_r80, -0.12_r80},
      {"N51.5 W0.12", 51.5_r80, -0.12_r80},
      {"N 51.5, W 0.12", 51.5_r80, -0.12_r80},
      {"51.5074 N, 0.1278 W", 51.5074_r80, -0.1278_r80},
      {"51.5N0.12W", 51.5_r80, -0.12_r80},
      {"33.8722S 151.2083E", -33.8722_r80, 151.2083_r80},
      {"-33.8722 151.2083", -33.8722_r80, 151.2083_r80},
      {"51.5 -0.12", 51.5_r80, -0.12_r80},
      {"0.12W 51.5N", 51.5_r80, -0.12_r80},  // both letters: the longitude may come first
      {"  51.5N  0.12W  ", 51.5_r80, -0.12_r80},
      // Degrees, minutes and seconds with their signs: Unicode, Latin-1, ASCII, and the
      // characters typed for them.
      {"51°30′26″N 0°7′39″W", london_lat, london_lon},
      {"51\xB0"
       "30\xB4"
       "26\"N 0\xB0"
       "7\xB4"
       "39\"W",
       london_lat, london_lon},
      {"51° 30' 26\" N, 0° 7' 39\" W", london_lat, london_lon},
      {"51°30'26''N 0°7'39''W", london_lat, london_lon},
      {"51º30’26”N 0º7’39”W", london_lat, london_lon},
      {"N51°30′26″ W0°7′39″", london_lat, london_lon},
      {"51°30′N 0°7′W", Dms(51, 30, 0), -Dms(0, 7, 0)},
      {"51°N 0°W", 51, 0},
      {"51.5°N 0.12°W", 51.5_r80, -0.12_r80},
      {"51°30.5′N 0°7.25′W", 51 + 30.5_r80 / 60, -(7.25_r80 / 60)},
      {"51°30′26.4″N 0°7′39″W", 51 + 30 / 60.0_r80 + 26.4_r80 / 3600, london_lon},
      {"-51°30′26″ -0°7′39″", -london_lat, london_lon},
      // d:mm:ss with the letter, apart by blanks.
      {"51:30:26N 0:07:39W", london_lat, london_lon},
      {"51:30:26 N 0:07:39 W", london_lat, london_lon},
      // The limits themselves.
      {"90N 180E", 90, 180},
      {"S90 W180", -90, -180},
  };
  for (const auto& c : cases) {
    const PositionReading reading = ReadPosition(c.text);
    ASSERT_TRUE(reading.position) << c.text << ": " << reading.error;
    EXPECT_EQ(reading.position->latitude_deg, c.latitude_deg) << c.text;
    EXPECT_EQ(reading.position->longitude_deg, c.longitude_deg) << c.text;
    EXPECT_TRUE(reading.locator.empty()) << c.text;
  }
}

TEST(PositionForms, AmbiguousAndOutOfRangeTextsAreRefusedWithTheAcceptedForms) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"51.5 W 0.12", "ambiguous: which is the latitude?"},
      {"0.12 51.5N", "ambiguous: which is the latitude?"},
      {"0.12E 51.5", "ambiguous: which is the latitude?"},
      {"51.5N 0.12N", "two latitudes (N or S) and no longitude"},
      {"0.1E 0.12W", "two longitudes (E or W) and no latitude"},
      {"-51.5N 0.12W", "a sign and a hemisphere letter"},
      {"N-51.5 0.12W", "a sign and a hemisphere letter"},
      {"51.5°30′N 0°W", "only the last of degrees, minutes and seconds may have a fraction"},
      {"30′N 0°W", "minutes or seconds without degrees"},
      {"51:30:26 0:07:39W", "the latitude in d:mm:ss needs its letter (N or S)"},
      {"51.5N", "no longitude: a latitude alone"},
      {"51.5N 0.12W x", "'x' after the position"},
      {"51.5N 0.12Wx", "'Wx' after the position"},
      {"51.5 ,", "no longitude: a latitude alone"},
      {"51.5 , x", "no number of degrees"},
  };
  for (const auto& c : cases) {
    const PositionReading reading = ReadPosition(c.text);
    EXPECT_FALSE(reading.position) << c.text;
    EXPECT_TRUE(reading.error.starts_with(c.reason)) << c.text << ": " << reading.error;
    EXPECT_TRUE(reading.error.ends_with(AcceptedPositionForms()))
        << c.text << ": " << reading.error;
  }
}

// A position that reads but breaks a rule is refused with the half that breaks it and the rule,
// without the forms, which it has.
TEST(PositionForms, ANumberPastItsRuleIsNamedWithTheRule) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"91N 0E", "91N: a latitude is at most 90"},
      {"-90.5 0", "-90.5: a latitude is at most 90"},
      {"0N 180.01E", "180.01E: a longitude is at most 180"},
      {"51.5 181", "181: a longitude is at most 180"},
      {"E181 N10", "E181: a longitude is at most 180"},
      {"51°60′N 0°W", "51°60′N: minutes and seconds are at most 59"},
      {"51°30′60″N 0°W", "51°30′60″N: minutes and seconds are at most 59"},
      {"51:60:00N 0:0:0E", "51:60:00N: minutes and seconds are at most 59"},
      {"0:0:0E 51:60N", "51:60N: minutes and seconds are at most 59"},
  };
  for (const auto& c : cases) {
    const PositionReading reading = ReadPosition(c.text);
    EXPECT_FALSE(reading.position) << c.text;
    EXPECT_TRUE(reading.rule_broken) << c.text;
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
}

TEST(PositionForms, SeveralPositionsInOneText) {
  const struct {
    const char* text;
    std::vector<std::string> pieces;  // the text of each, "!" before one refused
  } cases[] = {
      {"JO62QM IO91WM", {"JO62QM", "IO91WM"}},
      {"51.5074 N, 0.1278 W JO62QM", {"51.5074 N, 0.1278 W", "JO62QM"}},
      {"51° 30' 26\" N 0° 7' 39\" W 52.5 13.4", {"51° 30' 26\" N 0° 7' 39\" W", "52.5 13.4"}},
      {"N51.5 W0.12 N52.5 E13.4", {"N51.5 W0.12", "N52.5 E13.4"}},
      {"-33.87 151.21 -33.12,148.18", {"-33.87 151.21", "-33.12,148.18"}},
      {"XX99 IO91WM", {"!XX99", "IO91WM"}},
      {"JO62QM 91N 0E IO91WM", {"JO62QM", "!91N 0E", "IO91WM"}},
      {"51.5 181 JO62QM", {"!51.5 181", "JO62QM"}},
      {"51:60:00N 0:0:0E JO62QM", {"!51:60:00N 0:0:0E", "JO62QM"}},
      {"51.5 x JO62QM", {"!51.5 x JO62QM"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pieces;
    for (const PositionPiece& piece : ReadPositions(c.text)) {
      pieces.push_back((piece.reading.position ? "" : "!") + piece.text);
    }
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(PositionForms, FilterLinesWithBlanksInsideThePositions) {
  const PathInputs defaults;
  const LineReading line = ReadCalcLine("51.5074 N, 0.1278 W\tN52.52 E13.40  144 30", defaults);
  ASSERT_TRUE(line.request) << line.error;
  EXPECT_EQ(line.request->from.latitude_deg, 51.5074_r80);
  EXPECT_EQ(line.request->to.longitude_deg, 13.40_r80);
  EXPECT_EQ(line.request->inputs.frequency_MHz, 144);
  EXPECT_EQ(line.request->inputs.gain_a_dBi, 30);
  const LineReading refused = ReadCalcLine("JO62QM 51.5 W 0.12 144", defaults);
  EXPECT_TRUE(refused.error.starts_with("field 2 (TO) \"51.5 W 0.12 144\": ambiguous"))
      << refused.error;
  const LineReading word = ReadCalcLine("JO62QM ZZ99 144", defaults);
  EXPECT_TRUE(word.error.starts_with("field 2 (TO) \"ZZ99\": not a locator")) << word.error;
}

TEST(PositionForms, LocatorsOfEveryLength) {
  const struct {
    Real80 latitude_deg, longitude_deg;
    const char* locator;
  } cases[] = {
      {52.5263888888889_r80, 13.3805555555556_r80, "JO62QM56QI"},
      {-33.8722_r80, 151.2083_r80, "QF56OD40XQ"},
      {0, 0, "JJ00AA00AA"},
      {-90, -180, "AA00AA00AA"},
      {90, 179.9999999999999_r80, "RR99XX99XX"},  // the last cell at the date line and the pole
      {44.99_r80, 180, "RN94XX97XO"},             // 180 E: the last column, not AN across the line
      // On an edge of the extended cells (1/64 and 1/128 degree, exact in binary) and 1e-13
      // degrees either side: the cell that begins there, and the cell before it west or south.
      {22.33_r80, -24.578125_r80, "HL72RH09PE"},
      {22.33_r80, -24.5781250000001_r80, "HL72RH09OE"},
      {22.33_r80, -24.5781249999999_r80, "HL72RH09PE"},
      {22.3359375_r80, 0.5_r80, "JL02GI00AP"},
      {22.3359374999999_r80, 0.5_r80, "JL02GI00AO"},
      // The centre of a subsquare, the corner of its extended squares 55, read to the nearest
      // 80-bit number a hair below that corner: in the cells that begin there.
      {52.5208333333333333333_r80, 13.375_r80, "JO62QM55AA"},
      {-33.8541666666666666667_r80, 151.2083333333333333333_r80, "QF56OD55AA"},
  };
  for (const auto& c : cases) {
    const Position p{c.latitude_deg, c.longitude_deg};
    const std::string ten = LocatorOfLength(p, 10);
    EXPECT_EQ(ten, c.locator);
    EXPECT_EQ(LocatorOfLength(p, 8), ten.substr(0, 8));
    EXPECT_EQ(LocatorOfLength(p, 6), MenuLocatorOf(p));
    EXPECT_EQ(ten.substr(0, 6), MenuLocatorOf(p));
    // The long locator names a cell that holds the position.
    const PositionReading back = ReadPosition(ten);
    ASSERT_TRUE(back.position) << ten;
    EXPECT_NEAR(static_cast<double>(back.position->latitude_deg - c.latitude_deg), 0, 0.5 / 3600);
    EXPECT_NEAR(static_cast<double>(back.position->longitude_deg - c.longitude_deg), 0, 1.0 / 3600);
  }
}

}  // namespace
}  // namespace brelix::commands
