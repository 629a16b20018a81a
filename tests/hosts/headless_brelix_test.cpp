// The headless host with BRELIX itself: the process run's refusal of a malformed script, the
// dumps of both video modes, and virtual time as the clock and the cursor show it.
#include <gtest/gtest.h>

#include <sstream>

#include "hosts/headless/headless_main.h"
#include "hosts/headless/png_writer.h"
#include "hosts/support/cell_decoder.h"
#include "program/app/startup.h"
#include "tests/support/headless_run.h"

namespace brelix::platform::headless {
namespace {

using test_support::HeadlessRun;
using test_support::Rows;

TEST(HeadlessBrelix, AMalformedScriptEndsTheProcessWithStatusTwoBeforeTheStart) {
  HeadlessRun run;
  run.WriteFile("keys.txt", "<Down>\n 12:34 <Entr>\n");
  CommandLine command_line;
  command_line.keys_file = run.PathOf("keys.txt");
  command_line.screen_file = run.PathOf("screen.txt");
  std::string errors;
  EXPECT_EQ(RunHeadlessProcess(command_line, app::RunBrelix, &WriteScreenshot, errors), 2);
  EXPECT_NE(errors.find("line 2, column 8: unknown key <Entr>"), std::string::npos) << errors;
  EXPECT_FALSE(run.ReadFile("screen.txt"));
}

TEST(HeadlessBrelix, TheMenuDumpHasThirtyRowsAndTheClockShowsTheStartTime) {
  HeadlessRun run;
  run.settings().start_time = {9, 5, 3, 0};
  const auto result = run.RunBrelix("");
  EXPECT_TRUE(result.script_ended);
  EXPECT_EQ(result.exit_status, 0);
  ASSERT_EQ(result.screen.size(), 30u) << Rows(result.screen);
  EXPECT_NE(result.screen[29].find("  9:05:03"), std::string::npos) << Rows(result.screen);
  EXPECT_NE(result.screen[8].find("\xE2\x95\x91"), std::string::npos);  // the box's ║
}

TEST(HeadlessBrelix, AnOldDosGivesTheTextModeReport) {
  HeadlessRun run;
  run.settings().dos_major_version = 3;
  const auto result = run.RunBrelix("");
  ASSERT_EQ(result.screen.size(), 25u) << Rows(result.screen);
  EXPECT_NE(Rows(result.screen).find("Needs DOS 4.0 or later"), std::string::npos)
      << Rows(result.screen);
}

TEST(HeadlessBrelix, TheCursorBlinksWithAPeriodOfSixTicks) {
  constexpr int kSnaps = 18;
  std::ostringstream script;
  for (int i = 0; i < kSnaps; ++i) script << "<snap t" << i << "><wait 1>\n";
  HeadlessRun run;
  const auto result = run.RunBrelix(script.str());
  std::string shown;  // per tick: whether some cell shows the overwrite cursor
  for (int i = 0; i < kSnaps; ++i) {
    std::ostringstream name;
    name << 't' << i;
    const auto& screen = result.snap_screens.at(name.str());
    const DecodedScreen cells = DecodeCells(screen, RomFont());
    bool underline = false;
    for (const auto& cell : cells.cells) underline = underline || cell.underline_cursor;
    shown += underline ? '#' : '.';
  }
  // Three ticks shown, three hidden, from whichever phase the wait began in.
  const std::size_t first = shown.find("###...");
  ASSERT_NE(first, std::string::npos) << shown;
  for (std::size_t i = first; i + 6 < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i + 6]) << shown;
}

}  // namespace
}  // namespace brelix::platform::headless
