// BRELIX from start to end on the headless host: the exit reports and statuses, the city list
// beside the executable and its picker, the help pages and their export, and typed numbers far
// outside any range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

namespace brelix {
namespace {

using test_support::HeadlessRun;
using test_support::Rows;

// Characters `column` to `column + count - 1` of a row of a text dump, which is UTF-8.
std::string Cut(const std::vector<std::string>& screen, int row, std::size_t column,
                std::size_t count) {
  // A row outside the dump gives a marker text, so a comparison with expected text fails readably
  // instead of reading past the vector. A negative row is caught too, because the cast turns it
  // into a huge number.
  if (static_cast<std::size_t>(row) >= screen.size()) return "<no row>";
  const std::string& text = screen[static_cast<std::size_t>(row)];
  std::string cut;
  std::size_t character = 0;
  // Only a byte that starts a character raises the count, so the continuation bytes of a
  // box-drawing character stay in or out of the cut together with its first byte.
  for (const char byte : text) {
    const bool continues = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    if (!continues) ++character;
    // The count is already 1 at the first character while `column` starts from 0: column 26 with
    // count 22 keeps the 27th to the 48th character. A row that ends sooner gives a shorter
    // string.
    if (character > column && character <= column + count) cut += byte;
  }
  return cut;
}

TEST(EndToEnd, AnOldDosGetsItsReportAndExitStatusOne) {
  HeadlessRun run;
  run.settings().dos_major_version = 3;
  const auto result = run.RunBrelix("");
  EXPECT_EQ(result.exit_status, 1);
  ASSERT_EQ(result.screen.size(), 25u) << Rows(result.screen);  // the text screen
  EXPECT_EQ(Cut(result.screen, 4, 26, 22), "Programme can't run...");
  EXPECT_EQ(Cut(result.screen, 6, 26, 24), "Needs DOS 4.0 or later  ");
  EXPECT_EQ(Cut(result.screen, 12, 34, 11), "Press a key");
}

TEST(EndToEnd, AMonochromeDisplayGetsItsReportAndExitStatusTwo) {
  HeadlessRun run;
  run.settings().display_combination_code = 7;
  const auto result = run.RunBrelix("<Enter>");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_FALSE(result.script_ended);  // the report took the key and the program ended
  EXPECT_EQ(Cut(result.screen, 6, 26, 24), "Needs VGA colour monitor");
}

TEST(EndToEnd, AltXEndsAtOnceWithoutAReport) {
  HeadlessRun run;
  const auto result = run.RunBrelix("<A-x>ignored");
  EXPECT_EQ(result.exit_status, 0);
  // The program ends by itself while the letters after Alt-X are still unread, so the script does
  // not reach its end.
  EXPECT_FALSE(result.script_ended);
  for (const std::string& row : result.screen)
    EXPECT_EQ(row.find("Press a key"), std::string::npos);
}

// Six Downs lead from the latitude in row 9 to the distance in row 15, two more to the frequency
// in row 17 and one more to the gain in row 18. This holds only while a refused entry leaves the
// cursor in its row.
TEST(EndToEnd, NumbersBeyondEveryRangeAreRefusedWithoutACrash) {
  HeadlessRun run;
  // Distance, frequency and gain rows: overflowing exponents typed, each refused.
  const auto result = run.RunBrelix(
      "<Down><Down><Down><Down><Down><Down>9E9999<Enter><wait 20>9E999<Enter><wait 20>"
      "<Down><Down>9E9999<Enter><wait 20>9E999<Enter><wait 20>1E-9999<Enter>"
      "<wait 20><Down>9E999<Enter><wait 20><snap menu>");
  EXPECT_EQ(result.exit_status, 0) << Rows(result.screen);
  // The assertion ends the test here if the snapshot was not taken, before at() asks for it.
  ASSERT_TRUE(result.snaps.count("menu"));
  // 432.0 MHz is the frequency of a start without BRELIX.CFG, so neither overflowing entry nor the
  // underflowing 1E-9999 has replaced it.
  EXPECT_EQ(Cut(result.snaps.at("menu"), 17, 23, 31), "Frequency for calc..  432.0 MHz");
}

TEST(EndToEnd, AConfigurationWithOverflowingNumbersLoadsWithoutACrash) {
  HeadlessRun run;
  // The empty lines stand for the lines left out, one Maidenhead line and then Maidenhead,
  // distance and azimuth, so that the frequency stays the ninth line and the gain the tenth, as in
  // a file that F5 writes.
  run.WriteFile("BRELIX.CFG",
                "Station A Latitude..  33:52:20 S\r\n"
                "Station A Longitude. 151:12:30 E\r\n"
                "\r\n"
                "Station B Latitude..  33:07:00 S\r\n"
                "Station B Longitude. 148:11:00 E\r\n"
                "\r\n\r\n\r\n"
                "Frequency for calc..  9E999 MHz\r\n"
                "Antenna gain at StnA  9E9999\r\n");
  const auto result = run.RunBrelix("<snap menu>");
  EXPECT_EQ(result.exit_status, 0) << Rows(result.screen);
  ASSERT_TRUE(result.snaps.count("menu"));
  EXPECT_EQ(Cut(result.snaps.at("menu"), 17, 45, 5), "432.0");
}

// One line of each kind: a comment, a region heading, two good entries and one whose coordinates
// are not in degrees, minutes and seconds. The tests count Downs through this list, so a line
// added or moved changes what they pick.
constexpr const char* kExampleCities =
    "{ lines that begin with a brace are comments\r\n"
    "|Example region\r\n"
    "Example Town 12:34:56 N 123:45:06 W\r\n"
    "Sample City  5:04:03 s  7:08:09 e\r\n"
    "Bad Place 12.5 N 3 E\r\n";

TEST(EndToEnd, F11PicksSampleCityIntoStationA) {
  HeadlessRun run;
  run.WriteFile("CITYDATA.TXT", kExampleCities);
  // The pick starts on the region heading in row 4, as the comment line is not listed; two Downs
  // pass Example Town and reach Sample City in row 6.
  const auto result = run.RunBrelix("<F11><snap picker><Down><Down><Enter><snap menu>");
  ASSERT_TRUE(result.snaps.count("picker"));
  EXPECT_EQ(Cut(result.snaps.at("picker"), 0, 30, 13), "Select a City");
  EXPECT_EQ(Cut(result.snaps.at("picker"), 4, 1, 19), "|Example region    ");
  EXPECT_EQ(Cut(result.snaps.at("picker"), 6, 1, 19), "Sample City        ");
  ASSERT_TRUE(result.snaps.count("menu"));
  const auto& menu = result.snaps.at("menu");
  // The file has a lower-case s and e; the Menu shows them as capitals.
  EXPECT_EQ(Cut(menu, 9, 44, 12), "  5:04:03 S ") << Rows(menu);
  EXPECT_EQ(Cut(menu, 10, 44, 12), "  7:08:09 E ");
  EXPECT_EQ(Cut(menu, 23, 33, 23), "Sample City            ");
  EXPECT_EQ(result.exit_status, 0);
}

TEST(EndToEnd, ABadEntryIsRefusedAndTheMenuKeepsStationA) {
  HeadlessRun run;
  run.WriteFile("CITYDATA.TXT", kExampleCities);
  const auto result = run.RunBrelix(
      "<snap before><F11><Down><Down><Down><Enter><wait 20><snap refused><Esc>"
      "<snap menu>");
  EXPECT_EQ(result.exit_status, 0);
  ASSERT_TRUE(result.snaps.count("refused"));
  EXPECT_EQ(Cut(result.snaps.at("refused"), 29, 28, 24), "CITYDATA.TXT file error ");
  ASSERT_TRUE(result.snaps.count("menu") && result.snaps.count("before"));
  // These rows hold Station A's latitude, longitude, Maidenhead locator and name. Comparing them
  // with the earlier snapshot keeps the test free of the start values.
  for (int row : {9, 10, 11, 23}) {
    EXPECT_EQ(Cut(result.snaps.at("menu"), row, 23, 33),
              Cut(result.snaps.at("before"), row, 23, 33))
        << row;
  }
}

TEST(EndToEnd, TheCityFileIsReadBesideTheExecutableOnly) {
  HeadlessRun run;
  run.WriteFile("CITYDATA.TXT", kExampleCities);  // in the current directory
  // The new folder holds no city list, so with the executable placed there F11 can find one only
  // by looking in the current directory, which it must not do.
  std::filesystem::create_directory(run.PathOf("bin"));
  run.settings().executable_path = run.PathOf("bin/BRELIX.EXE");
  const auto result = run.RunBrelix("<F11><snap after>");
  ASSERT_TRUE(result.snaps.count("after"));
  EXPECT_NE(Cut(result.snaps.at("after"), 0, 30, 13), "Select a City");  // still the Menu
}

// F11 and F12 open no picker on a list of one entry (which counts as none); the limits line says
// that there is no city list, and the rest of the Menu stays as it was.
TEST(EndToEnd, ASingleEntryOpensNoPicker) {
  HeadlessRun run;
  run.WriteFile("CITYDATA.TXT", "{ one place only\r\nSample City  5:04:03 s  7:08:09 e\r\n");
  const auto result = run.RunBrelix("<snap before><F11><snap after><F12><snap after12>");
  // This is the last snapshot of the script, so once it is there the two before it have been taken
  // as well.
  ASSERT_TRUE(result.snaps.count("after12"));
  constexpr int kLimitsRow = 27;
  for (const char* name : {"after", "after12"}) {
    const std::vector<std::string>& after = result.snaps.at(name);
    const std::vector<std::string>& before = result.snaps.at("before");
    // The loop below indexes both dumps with the same row, so they must be equally long.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t row = 0; row < after.size(); ++row) {
      if (row == kLimitsRow) continue;
      EXPECT_EQ(after[row], before[row]) << name << ", row " << row;
    }
    EXPECT_EQ(Cut(after, kLimitsRow, 32, 14), "No cities read") << name;
  }
}

// A name without digits for place i: its number in letters, a for 0 to j for 9.
std::string PlaceName(int i) {
  std::string name = "Place ";
  // The digits keep their order: 1901 becomes "Place bjab", ten characters, which nine blanks fill
  // up to the 19 compared below.
  for (char digit : std::to_string(i)) name += static_cast<char>('a' + (digit - '0'));
  return name;
}

TEST(EndToEnd, ThreeThousandPlacesShowTheFirst2001) {
  HeadlessRun run;
  std::string places;
  for (int i = 0; i < 3000; ++i) places += PlaceName(i) + " 1 N 1 E\r\n";
  run.WriteFile("CITYDATA.TXT", places);
  const auto result = run.RunBrelix("<F12><End><snap end>");
  ASSERT_TRUE(result.snaps.count("end"));
  // The last page runs from row 4 to row 28, 25 rows in four columns, and so holds 100 places.
  // With the list cut at 2001 entries, numbered from 0, these are 1901 to 2000.
  EXPECT_EQ(Cut(result.snaps.at("end"), 4, 1, 19), PlaceName(1901) + "         ");
  EXPECT_EQ(Cut(result.snaps.at("end"), 28, 61, 19), PlaceName(2000) + "         ");
}

TEST(EndToEnd, ACityFileOfAnyBytesNeitherCrashesNorEndsTheProgram) {
  HeadlessRun run;
  std::string bytes;
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // The fixed seed gives the same bytes in every run, so a failure can be repeated. The unsigned
    // product wraps at 32 bits by definition.
    state = state * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after short periods:
    // its lowest byte would come round every 256 steps.
    bytes += static_cast<char>(state >> 24);
  }
  run.WriteFile("CITYDATA.TXT", bytes);
  const auto result = run.RunBrelix(
      "<F11><Enter><wait 20><Down><Enter><wait 20><End><Enter><wait 20>S<Right><Enter>"
      "<wait 20>s<Up><Enter><wait 20><Esc><F12><PgDn><snap menu>");
  EXPECT_EQ(result.exit_status, 0) << Rows(result.screen);
  EXPECT_TRUE(result.snaps.count("menu"));
}

TEST(EndToEnd, F1ShowsTheHelpAndSWritesBrelixDoc) {
  HeadlessRun run;
  const auto result = run.RunBrelix("<F1><snap help><End>S<snap saved><Esc><F1><snap again>");
  ASSERT_TRUE(result.snaps.count("help"));
  EXPECT_EQ(Cut(result.snaps.at("help"), 0, 7, 16), "BRELIX.EXE V 1.0");
  ASSERT_TRUE(result.snaps.count("saved"));
  EXPECT_EQ(Cut(result.snaps.at("saved"), 27, 30, 18), " Saved BRELIX.DOC ");
  EXPECT_EQ(Cut(result.snaps.at("saved"), 16, 1, 16), "Distribution etc");
  // Reopened where it was left.
  ASSERT_TRUE(result.snaps.count("again"));
  EXPECT_EQ(Cut(result.snaps.at("again"), 16, 1, 16), "Distribution etc");
  const auto doc = run.ReadFile("BRELIX.DOC");
  ASSERT_TRUE(doc.has_value());
  // Each of the 60 lines has 77 characters and a CR LF pair, 79 bytes, which makes 4740 in all.
  EXPECT_EQ(doc->size(), 60u * 79u);
  EXPECT_EQ(doc->substr(0, 79),
            "      BRELIX.EXE V 1.0     Information and Help     Press a key to exit      \r\n");
}

TEST(EndToEnd, F1CommitsAPendingEditFirst) {
  HeadlessRun run;
  // No Enter follows the entry, and it has blanks where the field shows colons. The colons found
  // after the return from the help therefore show that F1 committed it rather than leaving it as
  // typed.
  const auto result = run.RunBrelix(" 10 00 00 N<F1><Esc><snap menu>");
  ASSERT_TRUE(result.snaps.count("menu"));
  EXPECT_EQ(Cut(result.snaps.at("menu"), 9, 44, 12), " 10:00:00 N ")
      << Rows(result.snaps.at("menu"));
}

}  // namespace
}  // namespace brelix
