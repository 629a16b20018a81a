// The rows a terminal of 24 or 25 rows shows of the program's real screens, taken from a headless
// run: the Menu's function-key line, box, limits line and bottom line; the picker's highlighted
// entry with the rows around it as it moves; the help pages' top, and their end after End.
#include "hosts/terminal/screen_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "tests/support/headless_run.h"

namespace brelix::platform {
namespace {

std::string Cities(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::string("Place") + static_cast<char>('A' + i / 26) +
            static_cast<char>('a' + i % 26) + " 1:00:00 N 1:00:00 E\r\n";
  }
  return text;
}

std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

struct Step {
  std::string snap;                   // the screen, after the keys before it
  std::vector<int> rows;              // the rows it must show
  std::vector<Keystroke> keys_after;  // the keys the user gives next, as the host sees them
};

TEST(ScreenWindow, KeepsWhatTheUserMustSee) {
  test_support::HeadlessRun run;
  run.WriteFile("CITYDATA.TXT", Cities(60));
  const Keystroke down{0xE0, 0x50}, up{0xE0, 0x48}, end{0xE0, 0x4F}, right{0xE0, 0x4D};
  const auto result = run.RunBrelix("<snap s01><F11><snap s02>" + Repeat("<Down>", 24) +
                                    "<snap s03><Right><snap s04>" + Repeat("<Up>", 20) +
                                    "<snap s05><Esc><snap s06><F1><snap s07><End><snap s08><Up>" +
                                    "<snap s09><Esc><snap s10>");
  // The function-key line, the box, the limits line and the bottom line.
  std::vector<int> menu_rows = {5, 27, 29};
  for (int row = 7; row <= 25; ++row) menu_rows.push_back(row);
  const std::vector<Step> steps = {
      {"s01", menu_rows, {}},
      {"s02", {3, 4, 5, 6}, {down}},   // the first entry, with the rows around it
      {"s03", {26, 27, 28}, {right}},  // cell 24, at the foot of the first column
      {"s04", {26, 27, 28}, {up}},     // cell 49
      {"s05", {6, 7, 8, 9, 10}, {}},   // cell 29, after 20 rows up
      {"s06", menu_rows, {}},
      {"s07", {0, 1, 2}, {end}},        // the help's title
      {"s08", {24, 25, 26, 28}, {up}},  // its last lines and the key line
      {"s09", {0, 1, 2}, {}},           // one line up: the line that came in, at the top
      {"s10", menu_rows, {}},
  };
  for (const int visible : {24, 25}) {
    ScreenWindow window;
    for (const Step& step : steps) {
      ASSERT_TRUE(result.snap_screens.count(step.snap)) << step.snap;
      const Video& video = result.snap_screens.at(step.snap);
      const DecodedScreen screen = DecodeCells(video, video.RomFont8x16());
      const std::vector<int> shown = window.RowsShown(screen, video.CursorRow(), visible);
      EXPECT_EQ(static_cast<int>(shown.size()), visible) << step.snap;
      EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()) &&
                  std::adjacent_find(shown.begin(), shown.end()) == shown.end() &&
                  shown.front() >= 0 && shown.back() < 30)
          << step.snap << " on " << visible << " rows";
      for (const int row : step.rows) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), row), shown.end())
            << step.snap << " on " << visible << " rows shows " << shown.front() << ".."
            << shown.back() << " without row " << row;
      }
      for (const Keystroke& key : step.keys_after) window.NoteKey(key);
    }
  }
}

// The Menu on 24, 25 and 26 rows: the title rows go first, then the blank row under the limits
// line; on 24 rows the screen is no longer one block.
TEST(ScreenWindow, TheMenuCutsItsTitleRowsFirst) {
  test_support::HeadlessRun run;
  const auto result = run.RunBrelix("");
  ASSERT_TRUE(result.final_video.has_value());
  const Video& video = *result.final_video;
  const DecodedScreen screen = DecodeCells(video, video.RomFont8x16());
  auto rows_from = [](int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
  };
  std::vector<int> on_24 = rows_from(5, 27);
  on_24.push_back(29);
  const struct {
    int visible;
    std::vector<int> rows;
  } cases[] = {{30, rows_from(0, 29)}, {26, rows_from(4, 29)}, {25, rows_from(5, 29)}, {24, on_24}};
  for (const auto& c : cases) {
    ScreenWindow window;
    EXPECT_EQ(window.RowsShown(screen, video.CursorRow(), c.visible), c.rows) << c.visible;
  }
}

// A text screen of 25 rows on 24 follows the cursor.
TEST(ScreenWindow, OtherScreensFollowTheCursor) {
  DecodedScreen screen;
  screen.rows = 25;
  screen.text_mode = true;
  screen.cells.assign(80 * 25, DecodedCell{});
  ScreenWindow window;
  const struct { int cursor_row, first; } cases[] = {{0, 0}, {23, 0}, {24, 1}, {5, 1}, {0, 0}};
  for (const auto& c : cases) {
    const std::vector<int> shown = window.RowsShown(screen, c.cursor_row, 24);
    ASSERT_EQ(shown.size(), 24u);
    EXPECT_EQ(shown.front(), c.first) << c.cursor_row;
    EXPECT_EQ(shown.back(), c.first + 23) << c.cursor_row;
  }
}

}  // namespace
}  // namespace brelix::platform
