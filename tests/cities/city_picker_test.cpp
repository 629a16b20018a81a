// The city picker: entry texts and colours, the sort, the paging of the window, and the pick.
#include "program/cities/city_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/calc/angles.h"
#include "model/menu/menu_state.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "program/cities/city_file.h"
#include "program/screen/screen.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

using test::ScriptedHost;
namespace key = test::key;

// Runs the city picker on a scripted host and checks the menu, the list and the decoded screen
// afterwards. SetEntries fills the list without a file, Pick types the keys and opens the picker,
// and host.last_screen holds what was shown. The list, the window and the cursor live in the
// fixture, so a second Pick in the same test goes on where the first one stopped. The formatting
// and the sort are also called directly, and the last test loads the real data file.
void SetEntries(cities::Cities& c, const std::vector<std::string>& texts) {
  c.CityList.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    cities::CityEntry entry;
    entry.text = texts[i];
    // The place in the file travels with the entry; the sort needs it to find the way back to file
    // order.
    entry.order = static_cast<std::int16_t>(i);
    c.CityList.push_back(entry);
  }
  // CityLast is the index of the last entry and not a count: three texts give 2, no texts give -1.
  c.CityLast = static_cast<std::int16_t>(texts.size() - 1);
}

// The order of the members matters: pc is built on host and s on pc, so each must be declared
// after the one it uses.
class PickerTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  platform::Pc pc{host};
  screen::Screen s{pc};
  menu::Menu menu;
  cities::Cities c;

  // Mode 0x12 is VGA's 640 by 480 graphics mode with 16 colours, where characters are drawn from a
  // font, so the screen is given the ROM font as well.
  void SetUp() override {
    pc.video.SetMode(0x12);
    s.CapturedFont = platform::RomFont();
  }

  // Opens the picker for station A (row 9) or B (row 12) and presses the keys; the picker may
  // still be open when they are used up.
  void Pick(std::initializer_list<platform::Keystroke> keys, int row = 9) {
    host.Type(keys);
    menu.MenuRow = static_cast<std::int16_t>(row);
    // When the picker waits for a key and none is left, LeaveProgram unwinds out of PickCity.
    // Catching it here lets a test look at the screen of a picker that is still open; uncaught, it
    // would fail the test.
    try {
      cities::PickCity(c, menu, s);
    } catch (const platform::LeaveProgram&) {
    }
  }
};

// The expected result of one entry: shown is the returned cell text, name is what is left in
// EntryName, and attribute is the screen's text colour after the call.
struct FormatCase {
  const char* text;
  bool selected;
  const char* shown;  // 19 characters
  const char* name;   // EntryName, at least 23 characters
  std::uint8_t attribute;
};

// A place's name ends before its first digit and is padded with blanks, or cut to 19 characters
// for the cell. An entry without a digit counts as a heading and its first character becomes a
// bar, so "No digits" turns into "|o digits". The selected colour 0x0D wins over both others, 0x0A
// for headings and 0x0F for places.
TEST_F(PickerTest, FormatCityEntryGivesTheNameAndTheColour) {
  const FormatCase cases[] = {
      {"Example Town 12:34:56 N 123:45:06 W", false, "Example Town       ",
       "Example Town           ", 0x0F},
      {"Sample City  5:04:03 s  7:08:09 e", true, "Sample City        ", "Sample City            ",
       0x0D},
      {"|Example region", false, "|Example region    ", "|Example region        ", 0x0A},
      {"|Example region", true, "|Example region    ", "|Example region        ", 0x0D},
      {"No digits at all", false, "|o digits at all   ", "|o digits at all       ", 0x0A},
      {"", false, "|                  ", "|                      ", 0x0A},
      // A heading keeps its whole text, the digits too, and one blank where blanks went.
      {"|Zone 1 2", false, "|Zone 1 2          ", "|Zone 1 2              ", 0x0A},
      {"A Very Long Place Name Indeed 1 N 2 E", false, "A Very Long Place N",
       "A Very Long Place Name Indeed ", 0x0F},
  };
  for (const FormatCase& k : cases) {
    SetEntries(c, {"title", k.text});
    c.CellSelected = k.selected;
    cities::EntryFormat out;
    EXPECT_EQ(cities::FormatCityEntry(c, s, 1, out), k.shown) << k.text;
    EXPECT_EQ(out.EntryName, k.name) << k.text;
    EXPECT_EQ(s.TextAttribute, k.attribute) << k.text;
  }
}

TEST_F(PickerTest, FormatCityEntryDropsTheBlanksAfterTheFirstDigit) {
  SetEntries(c, {"title", "Sample City  5:04:03 s  7:08:09 e "});
  cities::EntryFormat out;
  cities::FormatCityEntry(c, s, 1, out);
  EXPECT_EQ(out.EntryWork, "Sample City  5:04:03s7:08:09e ");  // the last blank stays
  // The 13 characters before the first digit are the eleven of "Sample City" and its two blanks,
  // which stay because only blanks after that digit are dropped.
  EXPECT_EQ(out.NameEnd, 13);
}

std::vector<std::string> Texts(const cities::Cities& c) {
  std::vector<std::string> texts;
  for (int i = 0; i <= c.CityLast; ++i) texts.push_back(c.CityList[i].text.str());
  return texts;
}

// Entry 0 keeps its place whatever its text, so "Zulu title" stays ahead of "Alp". The others
// compare by character code: capitals come before small letters, 0x8E comes after both, and a text
// comes before a longer one that it begins.
TEST(SortCityList, SortsByNameStablyWithEntryZeroFirstAndBackIntoFileOrder) {
  cities::Cities c;
  const std::vector<std::string> file = {"Zulu title",
                                         "bravo",
                                         "Charlie 2",
                                         "Alpha",
                                         "Charlie 1",
                                         "Alpha",
                                         "Alp",
                                         "\x8E"
                                         "rebro",
                                         "Bravo",
                                         "Charlie 2"};
  SetEntries(c, file);
  c.SortByName = true;
  cities::SortCityList(c);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"Zulu title", "Alp", "Alpha", "Alpha", "Bravo",
                                                "Charlie 1", "Charlie 2", "Charlie 2", "bravo",
                                                "\x8E"
                                                "rebro"}));
  // Equal texts keep their file order.
  EXPECT_EQ(c.CityList[2].order, 3);
  EXPECT_EQ(c.CityList[3].order, 5);
  EXPECT_EQ(c.CityList[6].order, 2);
  EXPECT_EQ(c.CityList[7].order, 9);

  // With the flag off the same call orders by the stored file positions, which undoes the sort.
  c.SortByName = false;
  cities::SortCityList(c);
  EXPECT_EQ(Texts(c), file);
}

// The digits make each entry a place and not a heading.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back("Place " + std::to_string(i) + " N 1 E");
  return texts;
}

// top is the entry in the window's first cell and cursor is a cell of the window, so the entry
// under the cursor is top + cursor. The window has 100 cells in columns of 25.
struct PagingCase {
  const char* name;
  int entries;
  std::int16_t top, cursor;
  std::vector<platform::Keystroke> keys;
  std::int16_t expected_top, expected_cursor;
};

class PagingTest : public PickerTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, MovesTheWindowAndTheCursor) {
  const PagingCase& k = GetParam();
  SetEntries(c, Numbered(k.entries));
  c.PickerTop = k.top;
  c.PickerCursor = k.cursor;
  // The closing Esc makes PickCity return by itself; running out of keys would throw LeaveProgram,
  // which is not caught here.
  host.keys.assign(k.keys.begin(), k.keys.end());
  host.keys.push_back(key::Esc);
  menu.MenuRow = 9;
  cities::PickCity(c, menu, s);
  EXPECT_EQ(c.PickerTop, k.expected_top);
  EXPECT_EQ(c.PickerCursor, k.expected_cursor);
  EXPECT_EQ(menu.MenuRow, 9);  // no pick
  EXPECT_TRUE(menu.FullRepaint);
}

// With 301 entries the last top is 301 - 100 = 201. Paging moves the top by one column of 25 and
// leaves the cursor in its cell: seven steps from 0 reach 175, and the eighth goes to 201 and not
// to 200. Going up, a top of 10 stops at 0. With 60 entries the top stays 0 and the cursor stops
// at cell 59, so Right from cell 50 lands there instead of on 75.
INSTANTIATE_TEST_SUITE_P(
    Window, PagingTest,
    ::testing::Values(
        PagingCase{"SixtyDownOnTheLastCell", 60, 0, 59, {key::Down}, 0, 59},
        PagingCase{"SixtyRightBeyondTheLastCell", 60, 0, 50, {key::Right}, 0, 59},
        PagingCase{"SixtyEnd", 60, 0, 3, {key::End}, 0, 59},
        PagingCase{"DownOnCell99PagesDown", 301, 0, 99, {key::Down}, 25, 99},
        PagingCase{"PageDownsStopAtTheLastEntry",
                   301,
                   0,
                   99,
                   {key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down,
                    key::Down},
                   201,
                   99},
        PagingCase{"From175TheNextIs201", 301, 175, 99, {key::Right}, 201, 99},
        PagingCase{"From150TheNextIs175", 301, 150, 80, {key::Right}, 175, 80},
        PagingCase{"End", 301, 0, 0, {key::End}, 201, 99},
        PagingCase{"Home", 301, 120, 40, {key::Home}, 0, 0},
        PagingCase{"UpOnCell0", 301, 10, 0, {key::Up}, 0, 0},
        PagingCase{"LeftOnTheFirstColumn", 301, 30, 7, {key::Left}, 5, 7},
        PagingCase{
            "LeftAndRightMoveAColumn", 301, 0, 30, {key::Right, key::Right, key::Left}, 0, 55},
        PagingCase{"UpAtTheTopDoesNothing", 301, 0, 0, {key::Up, key::Left}, 0, 0},
        PagingCase{"OtherPlainKeysDoNothing", 301, 0, 5, {key::Letter('x'), key::Down}, 0, 6}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PickerTest, ExtendedKeysLeaveAtOnceWithoutAPick) {
  for (const platform::Keystroke leave : {key::PgUp, key::PgDn, key::F1, key::F11}) {
    SetEntries(c, Numbered(10));
    const menu::Menu before = menu;
    // PickCity sets this flag on the way out, so it is cleared for each key; otherwise the check
    // below would pass on the value of the round before.
    menu.FullRepaint = false;
    host.Type({key::Down, leave});
    menu.MenuRow = 9;
    // Called without Pick's catch, so a key that did not close the picker would end in an
    // exception and fail the test.
    cities::PickCity(c, menu, s);
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(menu.MenuRow, 9);
    EXPECT_EQ(menu.RowText[9], before.RowText[9]);
    EXPECT_TRUE(menu.FullRepaint);
  }
}

TEST_F(PickerTest, ShowsTheTitleTheKeyLineAndTheCells) {
  SetEntries(c, {"|Example region", "Example Town 12:34:56 N 123:45:06 W",
                 "Sample City  5:04:03 s  7:08:09 e"});
  s.TextAttribute = 0x8E;  // as the Menu's key wait leaves it
  // Down moves the cursor from the heading to the town, so the screen shows one cell just left,
  // one selected and one not touched.
  Pick({key::Down});
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(host.last_screen->at(30, 0).foreground, 15);  // white over blue
  EXPECT_EQ(host.last_screen->at(30, 0).background, 1);
  ASSERT_TRUE(host.last_screen.has_value());
  const platform::DecodedScreen& screen = *host.last_screen;
  EXPECT_EQ(test::ScreenRow(screen, 0).substr(30, 13), "Select a City");
  // The first four codes are code page 437's arrows: left, up, down and right.
  EXPECT_EQ(test::ScreenRow(screen, 2).substr(22, 32),
            "\x1B\x18\x19\x1A Home/End <Enter> (S)ort Esc");
  // Cell n of the first column stands on row 4 + n, with its 19 characters from column 1.
  EXPECT_EQ(test::ScreenRow(screen, 4).substr(1, 19), "|Example region    ");
  EXPECT_EQ(screen.at(1, 4).foreground, 15);  // the heading, white once the cursor left it
  EXPECT_EQ(test::ScreenRow(screen, 5).substr(1, 19), "Example Town       ");
  EXPECT_EQ(screen.at(1, 5).foreground, 13);  // the cursor's cell
  EXPECT_EQ(test::ScreenRow(screen, 6).substr(1, 19), "Sample City        ");
  EXPECT_EQ(screen.at(1, 6).foreground, 15);
}

TEST_F(PickerTest, AHeadingIsLightGreenUntilTheCursorPassesIt) {
  SetEntries(c, {"title 1 N 1 E", "|Heading", "Place 1 N 1 E", "Other 1 N 1 E"});
  c.PickerCursor = 2;
  // From cell 2 the cursor goes over the heading in cell 1 to cell 0, that is from row 6 to row 4.
  Pick({key::Up, key::Up});
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(host.last_screen->at(1, 5).foreground, 15);  // passed by the cursor: now white
  EXPECT_EQ(host.last_screen->at(1, 6).foreground, 15);
  EXPECT_EQ(host.last_screen->at(1, 4).foreground, 13);  // the cursor
  Pick({key::Home});                                     // a full redraw
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(host.last_screen->at(1, 5).foreground, 10);
}

TEST_F(PickerTest, EnterOnAHeadingDoesNothing) {
  // The empty second entry has no digit, so it is a heading too and Enter is tried on both kinds.
  SetEntries(c, {"|Example region", "", "Sample City  5:04:03 s  7:08:09 e"});
  Pick({key::Enter, key::Down, key::Enter, key::Esc});
  EXPECT_EQ(menu.MenuRow, 9);
  EXPECT_EQ(c.PickerCursor, 1);
  EXPECT_TRUE(menu.RowText[23].empty());
}

TEST_F(PickerTest, ThePickOfSampleCityGivesAStationSouthAndEast) {
  SetEntries(c, {"|Example region", "Example Town 12:34:56 N 123:45:06 W",
                 "Sample City  5:04:03 s  7:08:09 e"});
  // Row 12 is the second station: its coordinates go into rows 12 and 13, its name into row 24,
  // and the menu moves on to row 14. For the first station these are rows 9, 10, 23 and 11.
  Pick({key::Down, key::Down, key::Enter}, 12);
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(menu.MenuRow, 14);
  EXPECT_EQ(menu.RowText[12], "  5:04:03 S ");
  EXPECT_EQ(menu.RowText[13], "  7:08:09 E ");
  // South and east are stored as negative values.
  EXPECT_LT(menu.StationCoord[12], 0.0_r80);
  EXPECT_LT(menu.StationCoord[13], 0.0_r80);
  // The coordinate is in radians; divided by DegToRad it must give 5 + 4/60 + 3/3600 = 5.0675
  // degrees, negative for south.
  EXPECT_NEAR(static_cast<double>(menu.StationCoord[12] / calc::DegToRad),
              -(5 + 4 / 60.0 + 3 / 3600.0), 1e-12);
  EXPECT_EQ(menu.RowText[24], "Sample City            ");
  EXPECT_TRUE(menu.FullRepaint);
  // Reopening shows the same window and cursor.
  EXPECT_EQ(c.PickerCursor, 2);
  Pick({key::Esc});
  EXPECT_EQ(c.PickerCursor, 2);
  EXPECT_EQ(c.PickerTop, 0);
}

TEST_F(PickerTest, AnEntryWithBadCoordinatesIsRefusedAndTheStationKeepsItsValues) {
  const char* bad[] = {
      "Decimal Degrees 12.5 N 3 E",     "Blank Separated 33 52 20 S 151 12 30 E",
      "Wrong Letters 10 E 20 N",
      "Good Latitude 10:00:00 N 200 E",  // the latitude was stored before the longitude failed
      "Cut Short 10:00:00 N 20",
  };
  for (const char* text : bad) {
    SetEntries(c, {"title", text});
    c.PickerCursor = 1;
    c.PickerTop = 0;
    menu.RowText[23] = "Home";
    menu.MenuRow = 9;
    // Copied after row 23 was given a name, so the comparison also shows that a refused pick
    // leaves the name alone.
    const menu::Menu before = menu;
    // The host lives through the whole loop, so the tone of the entry before must be forgotten
    // first.
    host.tone_heard = false;
    host.grace_idles = 20;  // the error signal runs its 15 ticks
    Pick({key::Enter});
    // Still open on that entry, with the message below the cells.
    ASSERT_TRUE(host.last_screen.has_value());
    EXPECT_EQ(test::ScreenRow(*host.last_screen, 29).substr(28, 24), "CITYDATA.TXT file error ")
        << text;
    EXPECT_EQ(c.PickerCursor, 1);
    EXPECT_TRUE(host.tone_heard) << text;
    EXPECT_EQ(menu.MenuRow, 9) << text;
    for (int row : {9, 10, 11, 23}) EXPECT_EQ(menu.RowText[row], before.RowText[row]) << text;
    EXPECT_EQ(menu.StationCoord[9], before.StationCoord[9]) << text;
    EXPECT_EQ(menu.StationCoord[10], before.StationCoord[10]) << text;
  }
}

TEST_F(PickerTest, TheNextKeyClearsTheFileErrorAndAGoodPickStillWorks) {
  SetEntries(c, {"title", "Bad Place 12.5 N 3 E", "Sample City  5:04:03 s  7:08:09 e"});
  c.PickerCursor = 1;
  menu.BeepOn = false;
  host.grace_idles = 20;
  // Enter on the bad entry puts up the message; Down must both blank it and move to the good
  // entry, where the next Pick opens.
  Pick({key::Enter, key::Down});
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_FALSE(host.tone_heard);  // the beep is off
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 29).substr(28, 24), std::string(24, ' '));
  EXPECT_EQ(c.PickerCursor, 2);
  Pick({key::Enter});
  EXPECT_EQ(menu.MenuRow, 11);
  EXPECT_EQ(menu.RowText[9], "  5:04:03 S ");
}

TEST_F(PickerTest, SortingTwiceGivesBackTheFileOrder) {
  SetEntries(c, {"title", "Zeta 1 N 1 E", "Alpha 1 N 1 E", "Mu 1 N 1 E"});
  // Either case of the letter flips SortByName, so the second Pick with 's' turns off what 'S'
  // turned on.
  Pick({key::Letter('S')});
  EXPECT_TRUE(c.SortByName);
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 5).substr(1, 5), "Alpha");
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 2).substr(1, 15), std::string(15, ' '));
  Pick({key::Letter('s'), key::Esc});
  EXPECT_FALSE(c.SortByName);
  EXPECT_EQ(Texts(c),
            (std::vector<std::string>{"title", "Zeta 1 N 1 E", "Alpha 1 N 1 E", "Mu 1 N 1 E"}));
}

}  // namespace
}  // namespace brelix

namespace brelix {
namespace {

// The city list that ships with the program: within the limit, and every place in it picks.
TEST_F(PickerTest, EveryPlaceOfTheShippedListPicks) {
  // tests/cities/ -> the source tree -> data/
  const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
  // Built from __FILE__, so the source tree must still be where the compiler saw it; a relative
  // path also needs the same working directory.
  c.CityFilePath = (source.parent_path() / "data" / "CITYDATA.TXT").string();
  cities::LoadCityList(c, pc.dos);
  // The window arithmetic below needs at least 100 entries, as CityLast - 99 would otherwise be
  // negative.
  ASSERT_GT(c.CityLast, 300);
  ASSERT_LE(c.CityLast, 2000);
  int places = 0;
  for (int index = 0; index <= c.CityLast; ++index) {
    cities::EntryFormat entry;
    c.CellSelected = false;
    cities::FormatCityEntry(c, s, index, entry);
    // Formatting marks every heading with the bar, those without a digit included, so this one
    // test skips them all.
    if (entry.EntryName[0] == '|') continue;
    ++places;
    // Puts the entry under the cursor without paging there. With a CityLast of 400, entry 200
    // gives top 200 and cell 0, and entry 350 gives top 301 and cell 49. The last entry falls on
    // cell 99, the last of the window.
    c.PickerTop = static_cast<std::int16_t>(std::min(index, c.CityLast - 99));
    c.PickerCursor = static_cast<std::int16_t>(index - c.PickerTop);
    menu = menu::Menu();
    Pick({key::Enter});
    // Pick starts on row 9, and only an accepted entry moves the menu to 11.
    EXPECT_EQ(menu.MenuRow, 11) << c.CityList[static_cast<std::size_t>(index)].text.str();
  }
  // Keeps the test from passing on a list in which everything was skipped as a heading.
  EXPECT_GT(places, 300);
}

}  // namespace
}  // namespace brelix
