// Start-up and the exit handler on the emulated PC: the state the Menu starts in, the reports of
// fatal codes and run-time errors, the exit statuses and the text screen given back.
#include "program/app/startup.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <regex>
#include <string>

#include "hosts/support/cell_decoder.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "platform/run_time_error.h"
#include "program/app/program.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

using platform::LeaveProgram;

using test::ScreenRow;
using test::ScriptedHost;

class StartupTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  platform::Pc pc{host};
};

// What the Menu finds when it starts: checked from inside a main loop put in its place.
struct SeenAtMenu {
  std::uint8_t mode = 0, overscan = 0, palette13 = 0, palette1 = 0;
  bool font_captured = false;
  std::string city_file_path;
  std::string help_title;
  std::uint8_t saved_mode = 0, saved_font_function = 0;
};
SeenAtMenu seen;

void RecordAndReturn(app::Program& p) {
  seen.mode = p.pc.video.GetMode();
  seen.overscan = p.pc.video.Overscan();
  seen.palette13 = p.pc.video.PaletteRegister(13);
  seen.palette1 = p.pc.video.PaletteRegister(1);
  seen.font_captured = p.screen.CapturedFont == platform::RomFont();
  seen.city_file_path = p.cities.CityFilePath;
  seen.help_title = p.help.HelpPages[0].str();
  seen.saved_mode = p.start.SavedVideoMode;
  seen.saved_font_function = p.start.SavedFontFunction;
}

TEST_F(StartupTest, TheMenuStartsOnTheGraphicsScreenWithTheFontCaptured) {
  pc.dos.SetExecutablePath(
      "/opt/a very/long directory name that passes eighty characters "
      "easily/and deeper still/brelix");
  seen = {};
  EXPECT_EQ(app::RunBrelixWith(pc, &RecordAndReturn), 0);
  EXPECT_EQ(seen.mode, 0x12);
  EXPECT_EQ(seen.overscan, 0x11);
  EXPECT_EQ(seen.palette13, 0x26);
  EXPECT_EQ(seen.palette1, 0x11);
  EXPECT_TRUE(seen.font_captured);
  // The city file lies beside the executable, whatever the length of its path.
  EXPECT_EQ(seen.city_file_path,
            "/opt/a very/long directory name that passes eighty characters "
            "easily/and deeper still/CITYDATA.TXT");
  EXPECT_EQ(seen.help_title.substr(0, 22), "      BRELIX.EXE V 1.0");
  EXPECT_EQ(seen.saved_mode, 0x03);
  EXPECT_EQ(seen.saved_font_function, 0x14);
  // A normal end asks for no key and gives back the text screen.
  EXPECT_FALSE(host.last_screen.has_value());
  EXPECT_EQ(pc.video.GetMode(), 0x03);
  EXPECT_EQ(pc.video.TextRows(), 25);
}

TEST_F(StartupTest, AFiftyRowTextScreenIsGivenBackWithItsFont) {
  pc.video.ReloadTextFont(0x12);
  ASSERT_EQ(pc.video.TextRows(), 50);
  seen = {};
  EXPECT_EQ(app::RunBrelixWith(pc, &RecordAndReturn), 0);
  EXPECT_EQ(seen.saved_font_function, 0x12);
  EXPECT_EQ(pc.video.GetMode(), 0x03);
  EXPECT_EQ(pc.video.TextRows(), 50);
}

void MustNotRun(app::Program&) {
  ADD_FAILURE() << "the Menu ran after a failed check";
}

TEST_F(StartupTest, TheChecksComeAfterTheCleanTextScreenAndBeforeAnythingElse) {
  // Started from 50 rows: the report stands on a fresh 80x25 text screen, and the 50 rows
  // come back at the end.
  pc.video.ReloadTextFont(0x12);
  pc.dos.SetMajorVersion(3);
  pc.dos.SetExecutablePath("/opt/brelix/brelix");
  EXPECT_EQ(app::RunBrelixWith(pc, &MustNotRun), 1);
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_TRUE(host.last_screen->text_mode);
  EXPECT_EQ(host.last_screen->rows, 25);
  EXPECT_EQ(pc.video.TextRows(), 50);
  EXPECT_EQ(pc.dos.FileOperations(), 0);  // the city file was never opened
}

struct FatalCase {
  const char* name;
  std::uint8_t dos_major;
  std::uint8_t display;
  int code;
  const char* message;
};

class FatalReportTest : public StartupTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalReportTest, IsShownOnTheTextScreenAndEndsWithItsCode) {
  const FatalCase& c = GetParam();
  pc.dos.SetMajorVersion(c.dos_major);
  pc.video.SetDisplayCombinationCode(c.display);
  host.keys.push_back(test::key::Enter);  // the key the report asks for
  EXPECT_EQ(app::RunBrelixWith(pc, &MustNotRun), c.code);
  // The key was taken, and the text mode found at start is back (which cleared the report).
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(pc.video.GetMode(), 0x03);
}

TEST_P(FatalReportTest, ShowsItsTextsAtTheirRows) {
  const FatalCase& c = GetParam();
  pc.dos.SetMajorVersion(c.dos_major);
  pc.video.SetDisplayCombinationCode(c.display);
  // No key: the host ends the wait and keeps the screen of the report.
  EXPECT_EQ(app::RunBrelixWith(pc, &MustNotRun), c.code);
  ASSERT_TRUE(host.last_screen.has_value());
  const platform::DecodedScreen& screen = *host.last_screen;
  EXPECT_TRUE(screen.text_mode);
  EXPECT_EQ(ScreenRow(screen, 4),
            std::string(26, ' ') + "Programme can't run..." + std::string(32, ' '));
  EXPECT_EQ(ScreenRow(screen, 6).substr(26, 24), c.message);
  EXPECT_EQ(ScreenRow(screen, 12).substr(34, 11), "Press a key");
  EXPECT_EQ(ScreenRow(screen, 8), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(screen, 10), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Codes, FatalReportTest,
                         ::testing::Values(FatalCase{"OldDos", 3, 8, 1, "Needs DOS 4.0 or later  "},
                                           FatalCase{"Monochrome", 6, 7, 2,
                                                     "Needs VGA colour monitor"},
                                           // A machine that fails both checks gets code 1.
                                           FatalCase{"Both", 3, 7, 1, "Needs DOS 4.0 or later  "}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Main loops that fault, each at a known place.
[[gnu::noinline]] void DivideByZero(app::Program&) {
  volatile long double zero = 0.0L;
  volatile long double result = 1.0L / zero;
  (void)result;
}
[[gnu::noinline]] void Overflow(app::Program&) {
  volatile long double big = LDBL_MAX;
  volatile long double result = big * big;
  (void)result;
}
[[gnu::noinline]] void InvalidOperation(app::Program&) {
  volatile long double zero = 0.0L;
  volatile long double result = zero / zero;
  (void)result;
}
[[gnu::noinline]] void DoubleDivideByZero(app::Program&) {
  volatile double zero = 0.0;
  volatile double result = 1.0 / zero;
  (void)result;
}
[[gnu::noinline]] void DiskReadError(app::Program&) {
  platform::RaiseRunTimeError(platform::run_time_error::kDiskReadError);
}

struct RunTimeCase {
  const char* name;
  app::MainLoop loop;
  int number;
  const char* message;  // empty: the number alone
};

class RunTimeErrorTest : public StartupTest, public ::testing::WithParamInterface<RunTimeCase> {};

TEST_P(RunTimeErrorTest, IsReportedWithItsNumberAndPlaceAndEndsWithStatusFive) {
  const RunTimeCase& c = GetParam();
  EXPECT_EQ(app::RunBrelixWith(pc, c.loop), 5);
  ASSERT_TRUE(host.last_screen.has_value());
  const platform::DecodedScreen& screen = *host.last_screen;
  EXPECT_FALSE(screen.text_mode);
  EXPECT_EQ(ScreenRow(screen, 4), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(screen, 6).substr(26, 24), " BRELIX.EXE has crashed ");
  EXPECT_EQ(ScreenRow(screen, 10).substr(26, 11), "Error = " + std::to_string(c.number));
  EXPECT_EQ(ScreenRow(screen, 10).substr(39),
            std::string(c.message) + std::string(41 - std::string(c.message).size(), ' '));
  EXPECT_EQ(ScreenRow(screen, 12).substr(34, 11), "Press a key");

  // Row 8: the place as two decimals, the segment from column 42 and the offset from 48.
  const std::string row8 = ScreenRow(screen, 8);
  EXPECT_EQ(row8.substr(0, 42), std::string(26, ' ') + "Error Address = ") << row8;
  EXPECT_EQ(row8[47], ':') << row8;
  std::smatch segment, offset;
  const std::string segment_text = row8.substr(42, 5), offset_text = row8.substr(48);
  ASSERT_TRUE(std::regex_match(segment_text, segment, std::regex(" *([0-9]+) *"))) << row8;
  ASSERT_TRUE(std::regex_match(offset_text, offset, std::regex(" *([0-9]+) *"))) << row8;
  // At least three characters each, right-aligned.
  EXPECT_NE(row8[44], ' ') << row8;
  EXPECT_NE(row8[48 + 2], ' ') << row8;
  // The place lies inside the function that faulted.
  const long shown = std::stol(segment[1]) * 65536L + std::stol(offset[1]);
  const platform::CodePlace start = platform::PlaceOfCode(reinterpret_cast<const void*>(c.loop));
  const long function_start = start.segment * 65536L + start.offset;
  EXPECT_GE(shown, function_start);
  EXPECT_LT(shown, function_start + 1024);

  // The text screen is back afterwards, and the floating-point traps are off again.
  EXPECT_EQ(pc.video.GetMode(), 0x03);
  volatile long double zero = 0.0L;
  volatile long double unharmed = 1.0L / zero;
  EXPECT_GT(unharmed, 0.0L);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RunTimeErrorTest,
    ::testing::Values(RunTimeCase{"DivideByZero", &DivideByZero, 200, "Divide by zero"},
                      RunTimeCase{"Overflow", &Overflow, 205, "Floating point overflow"},
                      RunTimeCase{"Invalid", &InvalidOperation, 207,
                                  "Invalid floating point operation"},
                      RunTimeCase{"DoubleDivideByZero", &DoubleDivideByZero, 200, "Divide by zero"},
                      RunTimeCase{"DiskRead", &DiskReadError, 100, ""}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

void EndsByTheHost(app::Program& p) {
  // A used-up key script or a closed window in the middle of the run: a normal end.
  p.pc.Idle();
}

TEST_F(StartupTest, AHostThatEndsTheRunEndsItNormally) {
  EXPECT_EQ(app::RunBrelixWith(pc, &EndsByTheHost), 0);
  // The host kept the screen as it stood (the graphics screen, no report) and no key was asked.
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_FALSE(host.last_screen->text_mode);
  EXPECT_EQ(pc.video.GetMode(), 0x03);
}

}  // namespace
}  // namespace brelix
