// The pointer through the headless host: a click or a turn of the wheel in a key script leaves
// the screen that the keys a user would press there leave, on the Menu, its hint lines, the list
// of places and the help pages; a click where the screen means nothing presses nothing.
#include "hosts/support/pointer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/headless_run.h"

namespace brelix::platform {
namespace {

using test_support::HeadlessRun;
using test_support::Rows;

std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

std::string ShippedCities() {
  std::ifstream file(BRELIX_CITY_DATA, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

test_support::HeadlessResult RunWithCities(const std::string& script, const std::string& cities) {
  HeadlessRun run;
  run.WriteFile("CITYDATA.TXT", cities);
  return run.RunBrelix(script);
}

struct SameAsKeys {
  const char* what;
  std::string pointer;  // a script with clicks and turns of the wheel
  std::string keys;     // the keys a user would press for them
};

TEST(Pointer, LeavesTheScreenThatTheKeysOfAUserLeave) {
  const SameAsKeys cases[] = {
      {"a row below the cursor", "<click 30 14>7", Repeat("<Down>", 5) + "7"},
      {"a row above the cursor", Repeat("<Down>", 6) + "<click 25 10>",
       Repeat("<Down>", 6) + Repeat("<Up>", 5)},
      {"a place in a value", "<click 50 12>7", Repeat("<Down>", 3) + Repeat("<Right>", 5) + "7"},
      {"left in the value", "<End><click 44 9>9", "<End>" + Repeat("<Left>", 10) + "9"},
      {"a row while an edit is pending", "12<click 30 12>", "12<Down><Down><Down>"},
      {"the label of the current row", "<click 23 9>7", "7"},
      {"outside the box", "<click 5 12><click 60 12><click 30 20><click 30 8>7", "7"},
      {"F1 on the hint line", "<click 14 5>", "<F1>"},
      {"F3 on the hint line", "<click 30 5><click 41 5>", "<F3><F3>"},
      {"F5 on the hint line", "<click 48 5>", "<F5>"},
      {"F7 on the hint line", "<Down><click 60 5>", "<Down><F7>"},
      {"between the hints", "<click 27 5><click 13 5><click 65 5>", ""},
      {"Tab on the key line", "<click 35 29>", "<Tab>"},
      {"the arrows on the key line", "<click 40 29><click 40 29><click 39 29><click 41 29>",
       "<Down><Down><Up><Right>"},
      {"the wheel on the Menu", "<wheel-down 40 12><wheel-down 2 2><wheel-up 40 12>",
       "<Down><Down><Up>"},
      {"a name being typed", "<A-F11>Ab<click 30 14><wheel-down 30 14>c<Enter>",
       "<A-F11>Abc<Enter>"},
      {"help: the wheel", "<F1><wheel-down 10 10><wheel-down 10 10><wheel-up 10 10>",
       "<F1><PgDn><PgDn><PgUp>"},
      {"help: Page Up, Down, Home and End", "<F1><click 18 28><click 10 28><click 29 28>",
       "<F1><PgDn><PgUp><End>"},
      {"help: the text itself", "<F1><click 20 10>", "<F1>"},
      {"help: the key to leave", "<F1><click 60 28>", "<F1><Esc>"},
      {"the list: a place", "<F11><click 25 6>", "<F11><Right><Down><Down>"},
      {"the list: up and to the right", "<F11><click 25 6><click 65 4>",
       "<F11><Right><Down><Down><Up><Up><Right><Right>"},
      {"the list: the wheel", "<F11><wheel-down 5 5><wheel-down 5 5><wheel-up 5 5>",
       "<F11><Down><Down><Up>"},
      {"the list: its hint line", "<F11><click 24 2><click 29 2><click 46 2><click 52 2>",
       "<F11><Down><Home>S<Esc>"},
      {"the list: between the cells", "<F11><click 20 6><click 0 6><click 30 3>", "<F11>"},
  };
  const std::string cities = ShippedCities();
  for (const SameAsKeys& c : cases) {
    const test_support::HeadlessResult pointer = RunWithCities(c.pointer, cities);
    const test_support::HeadlessResult keys = RunWithCities(c.keys, cities);
    EXPECT_EQ(Rows(pointer.screen), Rows(keys.screen)) << c.what;
    EXPECT_TRUE(pointer.colours == keys.colours) << c.what << ": the colours differ";
  }
}

TEST(Pointer, ASecondClickOnTheHighlightedPlaceTakesIt) {
  const test_support::HeadlessResult result =
      RunWithCities("<F11><click 25 6><snap list><click 25 6>", ShippedCities());
  ASSERT_TRUE(result.snaps.count("list"));
  // Cell 27, the second column's third row, holds Juba.
  EXPECT_NE(result.snaps.at("list")[6].find(" Juba, South Sudan "), std::string::npos)
      << Rows(result.snaps.at("list"));
  EXPECT_NE(result.screen[23].find("Station A Juba"), std::string::npos) << Rows(result.screen);
}

// A list shorter than the window: the highlight never passes its last place on the way, and a
// cell past the end takes no click.
TEST(Pointer, AShortListIsWalkedWithinItsPlaces) {
  std::string cities;
  for (int i = 0; i < 30; ++i) {
    const std::string name = {
        'T', 'o', 'w', 'n', ' ', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    cities += name + "  " + std::to_string(10 + i) + ":00:00 n  " + std::to_string(20 + i) +
              ":00:00 e\r\n";
  }
  // Cell 24 is the last of the first column, cell 29 (the last place) the fifth of the second.
  const test_support::HeadlessResult result =
      RunWithCities("<F11><click 5 28><click 25 8><click 25 8><F12><click 45 4><Esc>", cities);
  EXPECT_NE(result.screen[23].find("Station A Town BD"), std::string::npos) << Rows(result.screen);
  EXPECT_NE(result.screen[9].find("39:00:00 N"), std::string::npos) << Rows(result.screen);
}

TEST(Pointer, AltXOnTheKeyLineEndsTheProgram) {
  HeadlessRun run;
  const test_support::HeadlessResult result = run.RunBrelix("<click 55 29>");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_FALSE(result.script_ended);
}

TEST(Pointer, ACellOfAPixelCountsSixteenLinesARow) {
  Video video;
  video.SetMode(0x12);
  struct Case {
    int x_px, y_px;
    std::optional<CellPosition> cell;
  } cases[] = {{0, 0, CellPosition{0, 0}},       {639, 479, CellPosition{79, 29}},
               {360, 200, CellPosition{45, 12}}, {-1, 5, std::nullopt},
               {640, 5, std::nullopt},           {5, 480, std::nullopt}};
  for (const Case& c : cases) {
    const auto cell = CellAtScreenPixel(video, c.x_px, c.y_px);
    ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.x_px << "," << c.y_px;
    if (cell) {
      EXPECT_EQ(cell->column, c.cell->column) << c.x_px << "," << c.y_px;
      EXPECT_EQ(cell->row, c.cell->row) << c.x_px << "," << c.y_px;
    }
  }
  video.SetMode(0x03);
  EXPECT_EQ(CellAtScreenPixel(video, 8, 399)->row, 24);
  EXPECT_FALSE(CellAtScreenPixel(video, 8, 400));
}

}  // namespace
}  // namespace brelix::platform
