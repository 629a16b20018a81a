// Loading BRELIX.CFG: what each line gives the Menu, the line ends written elsewhere, and files
// of any content, which load without harm and change only what parses within its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/calc/angles.h"
#include "program/files/config_file.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/temp_dir.h"

namespace brelix {
namespace {

// A Menu line as the save writes it: label, a blank, the 12 cells of the value.
std::string Line(const std::string& label, const std::string& value) {
  std::string line = label + " " + value;
  line.resize(33, ' ');
  return line;
}

// A name line: the name from position 11, over the label's blank end.
std::string Name(const std::string& text) {
  std::string line = text;
  line.resize(33, ' ');
  return line;
}

// A whole configuration file, its lines joined by the given line end.
std::string FileOf(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const auto& line : lines) bytes += line + end;
  return bytes;
}

const std::vector<std::string> kGoodLines = {
    Line("Station A Latitude..", " 12:34:56 N "),
    Line("Station A Longitude.", "  1:02:03 W "),
    Line("Station A Maidenhead", "   ZZ99ZZ   "),
    Line("Station B Latitude..", " 45:00:00 S "),
    Line("Station B Longitude.", " 90:30:00 E "),
    Line("Station B Maidenhead", "   ZZ99ZZ   "),
    Line("Distance StnA > StnB", "1234.5 km   "),
    Line("Azimuth  StnA > StnB", " 10:00:00   "),
    Line("Frequency for calc..", "  1296 MHz  "),
    Line("Antenna gain at StnA", " 10.00 dBi  "),
    Line("Antenna gain at StnB", " 30.00 dBi  "),
    Line("Line of sight loss  ", " 100.0 dB   "),
    Line("Tropo scatter loss  ", " 200.0 dB   "),
    Line("RX signal for 1W TX ", " -50.0 dBm  "),
    Name("Station A Example Town"),
    Name("Station B Elsewhere"),
    "1",
};

class ConfigLoadTest : public ::testing::Test {
 protected:
  ConfigLoadTest() { m.pc.dos.SetCurrentDirectory(dir.path()); }
  void Load(const std::string& bytes) {
    dir.Write("BRELIX.CFG", bytes);
    files::LoadConfig(m.s, m.menu);
  }
  std::string Text(int row) { return m.menu.RowText[static_cast<std::size_t>(row)].str(); }

  test_support::TempDir dir;
  testing_menu::MenuOnPc m;
};

TEST_F(ConfigLoadTest, TakesTheInputsOfASavedFile) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    m.menu = menu::Menu();
    Load(FileOf(kGoodLines, end));
    SCOPED_TRACE(end[0] == '\r' && end[1] ? "CR LF" : end[0] == '\n' ? "LF" : "CR");
    EXPECT_EQ(Text(9), " 12:34:56 N ");
    EXPECT_EQ(Text(10), "  1:02:03 W ");
    EXPECT_EQ(Text(12), " 45:00:00 S ");
    EXPECT_EQ(Text(13), " 90:30:00 E ");
    EXPECT_EQ(m.menu.FieldValue[17], 1296.0);
    EXPECT_EQ(m.menu.FieldValue[18], 10.0);
    EXPECT_EQ(m.menu.FieldValue[19], 30.0);
    EXPECT_EQ(Text(23), "Example Town");
    EXPECT_EQ(Text(24), "Elsewhere");
    EXPECT_EQ(m.menu.DistanceUnit, 1);
    EXPECT_EQ(m.menu.MenuRow, 9);
    EXPECT_EQ(m.menu.MenuColumn, 45);
  }
}

TEST_F(ConfigLoadTest, WithoutAFileFormatsTheCoordinatesItHas) {
  files::LoadConfig(m.s, m.menu);
  EXPECT_EQ(Text(9), " 33:52:20 S ");
  EXPECT_EQ(Text(10), "151:12:30 E ");
  EXPECT_EQ(Text(11), "   QF56OD   ");
  EXPECT_EQ(Text(12), " 33:07:00 S ");
  EXPECT_EQ(Text(13), "148:11:00 E ");
  EXPECT_EQ(Text(14), "   QF46CV   ");
  EXPECT_EQ(m.menu.FieldValue[17], 432.0);
  EXPECT_EQ(Text(23), "");
  EXPECT_EQ(m.menu.DistanceUnit, 0);
}

// A Ctrl-Z ends the file: what follows it is not read, and the missing lines read as empty.
TEST_F(ConfigLoadTest, CtrlZEndsTheFile) {
  std::vector<std::string> lines(kGoodLines.begin(), kGoodLines.begin() + 9);
  std::string bytes = FileOf(lines) + "\x1A" + FileOf({kGoodLines.begin() + 9, kGoodLines.end()});
  m.menu.DistanceUnit = 2;
  Load(bytes);
  EXPECT_EQ(Text(13), " 90:30:00 E ");
  EXPECT_EQ(m.menu.FieldValue[17], 1296.0);
  EXPECT_EQ(m.menu.FieldValue[18], 20.0) << "an empty number line leaves the value";
  EXPECT_EQ(Text(23), "") << "an empty name line clears the name";
  EXPECT_EQ(m.menu.DistanceUnit, 0) << "an empty unit line gives km";
}

// A read that fails part way takes nothing from the file: the Menu stays as it was, as when the
// file cannot be opened, and the program goes on.
TEST_F(ConfigLoadTest, AFailedReadTakesNothing) {
  dir.Write("BRELIX.CFG", FileOf(kGoodLines));
  for (int n = 1; n <= 18; ++n) {
    SCOPED_TRACE("failing file operation " + std::to_string(n));
    m.menu = menu::Menu();
    m.menu.RowText[23] = "Sydney";
    m.pc.dos.FailFileOperation(n);
    files::LoadConfig(m.s, m.menu);
    EXPECT_EQ(Text(9), " 33:52:20 S ");
    EXPECT_EQ(Text(13), "148:11:00 E ");
    EXPECT_EQ(m.menu.FieldValue[17], 432.0);
    EXPECT_EQ(Text(23), "Sydney");
    EXPECT_EQ(m.menu.DistanceUnit, 0);
    m.pc.dos.FailFileOperation(0);
  }
}

TEST_F(ConfigLoadTest, MissingLinesReadAsEmpty) {
  Load(FileOf({kGoodLines[0], kGoodLines[1]}));
  EXPECT_EQ(Text(9), " 12:34:56 N ");
  EXPECT_EQ(Text(12), "  0:00:00   ") << "an empty coordinate line sets 0 without a letter";
  EXPECT_EQ(Text(13), "  0:00:00   ");
  EXPECT_EQ(m.menu.FieldValue[17], 432.0);
}

// Each case changes one line of the good file and says what the Menu then holds.
struct LineCase {
  const char* name;
  int line;  // 1..17
  std::string text;
  int row;               // the row to look at
  std::string row_text;  // its text, for coordinate and name rows
  double value;          // its value, for the number rows (0: not looked at)
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class ConfigLineTest : public ConfigLoadTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConfigLineTest, LoadsOnlyWhatParsesWithinItsLimits) {
  const LineCase& c = GetParam();
  auto lines = kGoodLines;
  lines[static_cast<std::size_t>(c.line - 1)] = c.text;
  Load(FileOf(lines));
  if (c.value != 0) {
    EXPECT_EQ(m.menu.FieldValue[static_cast<std::size_t>(c.row)], c.value);
  } else {
    EXPECT_EQ(Text(c.row), c.row_text);
  }
}

const std::string kLongTail(10000, 'x');

const LineCase kLineCases[] = {
    {"LatitudeEndingInWIsNorth", 1, Line("Station A Latitude..", " 12:34:56 W "), 9, " 12:34:56 N ",
     0},
    {"LowercaseNIsSouth", 1, Line("Station A Latitude..", " 12:34:56 n "), 9, " 12:34:56 S ", 0},
    {"LatitudeBeyondLimitKeepsTheDefault", 1, Line("Station A Latitude..", " 90:00:00 N "), 9,
     " 33:52:20 S ", 0},
    {"MinutesBeyondLimitKeepTheDefault", 2, Line("Station A Longitude.", " 10:60:00 W "), 10,
     "151:12:30 E ", 0},
    {"FourDigitsKeepTheDefault", 4, Line("Station B Latitude..", " 1234 N"), 12, " 33:07:00 S ", 0},
    {"LettersForACoordinateGiveZero", 4, Line("Station B Latitude..", " ab:cd:ef N "), 12,
     "  0:00:00   ", 0},
    {"VeryLongLineIsCutTo58", 1, "Station A Latitude..  12:34:56 N " + kLongTail, 9, " 12:34:56 S ",
     0},
    {"LongNameIsCutTo23", 15, "Station A " + std::string(100, 'y'), 23, std::string(23, 'y'), 0},
    {"ShortNameLineGivesNoName", 15, "Station A", 23, "", 0},
    {"NameKeepsItsBytes", 16, "Station B \x01\xB0\xDB\xFE", 24, "\x01\xB0\xDB\xFE", 0},
    {"FrequencyAtLowerLimitRefused", 9, Line("Frequency for calc..", " 29.99 MHz  "), 17, "",
     432.0},
    {"FrequencyAtUpperLimitAccepted", 9, Line("Frequency for calc..", "100000 MHz  "), 17, "",
     100000.0},
    {"GainAboveLimitRefused", 10, Line("Antenna gain at StnA", "60.001 dBi  "), 18, "", 20.0},
    {"GainBelowLimitRefused", 11, Line("Antenna gain at StnB", "  5.99 dBi  "), 19, "", 20.0},
    {"LettersForANumberRefused", 9, Line("Frequency for calc..", "  abcd MHz  "), 17, "", 432.0},
    {"NumberFollowedByBlankInsideTheFieldRefused", 10, Line("Antenna gain at StnA", "20    dBi   "),
     18, "", 20.0},
    {"NumberAtTheVeryEndLoaded", 10, "Antenna gain at StnA     25", 18, "", 25.0},
    {"ExponentLoaded", 9, Line("Frequency for calc..", " 1.3E3 MHz  "), 17, "", 1300.0},
};

INSTANTIATE_TEST_SUITE_P(Lines, ConfigLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConfigLoadTest, UnitLineTakesOnlyZeroOneOrTwo) {
  struct Case {
    const char* line;
    int unit;
  };
  for (const Case c : {Case{"2", 2}, Case{"3", 1}, Case{"7", 1}, Case{"1", 1}, Case{"0", 0}}) {
    auto lines = kGoodLines;
    lines[16] = c.line;
    m.menu.DistanceUnit = 1;
    Load(FileOf(lines));
    EXPECT_EQ(m.menu.DistanceUnit, c.unit) << c.line;
  }
}

// A file of random bytes loads without harm; whatever it set lies within the Menu's limits.
TEST_F(ConfigLoadTest, AnyBytesLoadWithinTheLimits) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 4000);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<std::size_t>(length(random)), '\0');
    for (char& b : bytes) b = static_cast<char>(byte(random));
    // Some rounds favour digits, colons and line ends, which reach deeper into the parsing.
    if (round % 2 == 1) {
      const char pick[] = "0123456789: NSEW.\r\n";
      for (char& b : bytes) b = pick[static_cast<std::size_t>(byte(random)) % (sizeof pick - 1)];
    }
    m.menu = menu::Menu();
    Load(bytes);
    const auto& menu = m.menu;
    EXPECT_LT(real80::Fabs(menu.StationCoord[9] / calc::DegToRad), 90.0_r80);
    EXPECT_LT(real80::Fabs(menu.StationCoord[12] / calc::DegToRad), 90.0_r80);
    EXPECT_LT(real80::Fabs(menu.StationCoord[10] / calc::DegToRad), 180.0_r80);
    EXPECT_LT(real80::Fabs(menu.StationCoord[13] / calc::DegToRad), 180.0_r80);
    for (std::size_t row : {17u, 18u, 19u}) {
      EXPECT_GT(menu.FieldValue[row], menu::FieldMin[row]);
      EXPECT_LT(menu.FieldValue[row], menu::FieldMax[row]);
    }
    EXPECT_GE(menu.DistanceUnit, 0);
    EXPECT_LE(menu.DistanceUnit, 2);
    EXPECT_EQ(menu.MenuRow, 9);
    for (int row : {9, 10, 11, 12, 13, 14}) EXPECT_EQ(Text(row).size(), 12u) << row;
  }
}

}  // namespace
}  // namespace brelix
