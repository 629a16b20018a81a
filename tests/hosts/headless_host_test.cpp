// The headless host: scripted keys in virtual time, the end of the script, snapshots, the final
// screen, and the process run with its files and exit status.
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "hosts/headless/headless_main.h"
#include "hosts/headless/png_writer.h"
#include "hosts/support/cell_decoder.h"
#include "hosts/support/screen_dump.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace brelix::platform::headless {
namespace {

using test_support::HeadlessRun;

// A small stand-in program: graphics mode, then echoes each key's character at the next column
// of row 0 with the tick it arrived, until Esc; the exit handler restores text mode.
struct EchoProgram {
  struct Arrival {
    Keystroke key;
    std::uint32_t tick;
    ShiftStates shift;
  };
  std::vector<Arrival> arrivals;
  bool left_by_script_end = false;

  int operator()(Pc& pc) {
    pc.video.SetMode(0x12);
    try {
      int column = 0;
      while (true) {
        while (!pc.keyboard.KeyWaiting()) pc.Idle();
        const Keystroke key = pc.keyboard.ReadKeystroke();
        arrivals.push_back({key, pc.timer.Ticks(), pc.keyboard.GetShiftStates()});
        if (key.character == 0x1B) break;
        pc.video.WriteString(column++, 0, 0x0F, std::string(1, static_cast<char>(key.character)));
      }
    } catch (const LeaveProgram& leave) {
      left_by_script_end = leave.reason == LeaveProgram::Reason::ScriptEnded;
      // An exit handler waiting for a key must not hang after the script's end.
      try {
        while (!pc.keyboard.KeyWaiting()) pc.Idle();
      } catch (const LeaveProgram&) {
      }
    }
    pc.video.ScrollUpFill(0, 0, 0, 79, 29);
    pc.video.SetMode(0x03);
    return 0;
  }
};

TEST(HeadlessHost, DeliversKeysInVirtualTimeOneTickAnIdleStep) {
  HeadlessRun run;
  run.settings().start_time = {9, 5, 3, 0};
  EchoProgram program;
  const auto result =
      run.Run("ab<wait 10>c<shift 01 00>d<Esc>", [&](Pc& pc) { return program(pc); });
  ASSERT_EQ(program.arrivals.size(), 5u);
  const std::uint32_t start = Timer::TicksAt(9, 5, 3);
  EXPECT_EQ(program.arrivals[0].tick, start + 1);  // pushed in the first idle step
  EXPECT_EQ(program.arrivals[1].tick, start + 2);
  EXPECT_EQ(program.arrivals[2].tick, start + 13);  // ten ticks with no key between
  EXPECT_EQ(program.arrivals[2].shift.flags, 0);
  EXPECT_EQ(program.arrivals[3].shift.flags, 0x01);
  EXPECT_FALSE(program.left_by_script_end);
  EXPECT_FALSE(result.script_ended);
  // The program ended first: the final screen is the one before the exit handler's mode set.
  ASSERT_EQ(result.screen.size(), 30u);
  EXPECT_EQ(result.screen[0], std::string(80, ' '));
}

TEST(HeadlessHost, ScriptEndRecordsTheScreenAndKeepsEndingTheProgram) {
  HeadlessRun run;
  EchoProgram program;
  const auto result = run.Run("Hi<snap first><raw:BA:00>", [&](Pc& pc) { return program(pc); });
  EXPECT_TRUE(program.left_by_script_end);
  EXPECT_TRUE(result.script_ended);
  ASSERT_EQ(result.screen.size(), 30u);
  EXPECT_EQ(result.screen[0].substr(0, 6), "Hi\xE2\x95\x91 ");  // 0xBA shown as U+2551
  ASSERT_EQ(result.snaps.count("first"), 1u);
  EXPECT_EQ(result.snaps.at("first")[0].substr(0, 3), "Hi ");
  EXPECT_EQ(result.colours[0].substr(0, 6), "F0F0F0");
}

TEST(HeadlessHost, ARightShiftHeldForOneReadOfTheShiftStates) {
  HeadlessRun run;
  std::vector<std::uint8_t> flags;
  run.Run("<RShift><wait 2>", [&](Pc& pc) {
    try {
      while (true) {
        flags.push_back(pc.keyboard.GetShiftStates().flags);
        pc.keyboard.KeyWaiting();  // the script goes on while the program waits for a key
        pc.Idle();
      }
    } catch (const LeaveProgram&) {
    }
    return 0;
  });
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0x00, 0x01, 0x00, 0x00}));
}

TEST(HeadlessHost, TextModeDumpsHaveTheTextRows) {
  HeadlessRun run;
  run.settings().start_text_rows = 50;
  const auto result = run.Run("", [](Pc& pc) {
    pc.video.WriteString(0, 49, 0x07, "bottom");
    try {
      while (true) pc.Idle();
    } catch (const LeaveProgram&) {
    }
    return 0;
  });
  ASSERT_EQ(result.screen.size(), 50u);
  EXPECT_EQ(result.screen[49].substr(0, 6), "bottom");
}

// A process run keeps only what it will write: the text dump alone for --screen, a picture for
// a screenshot. The dump is the same either way, whether the script ended first (the screen at
// its end, though the exit handler clears it) or the program did (the one before its mode set).
TEST(HeadlessHost, TheTextKeptAloneIsTheDumpOfThePictureKept) {
  using Keep = HeadlessHost::Options::Keep;
  struct Case {
    const char* script;
    const char* row_0;  // how the dump's first row begins
  };
  // Ended by the script: the screen at its end; by the program: cleared before its mode set.
  for (const auto& [script, row_0] :
       {Case{"Hi<raw:BA:00>", "Hi"}, Case{"Hi<Esc>", "  "}, Case{"", "  "}}) {
    std::map<Keep, std::vector<std::string>> dumps;
    for (Keep keep : {Keep::kPicture, Keep::kText, Keep::kNothing}) {
      HeadlessHost::Options options;
      options.final_screen = keep;
      HeadlessHost host(ParseKeyScript(script).steps, options);
      Pc pc(host, platform::PcSettings{});
      EchoProgram program;
      program(pc);
      host.Finish(pc);
      dumps[keep] = host.FinalDump();
      EXPECT_EQ(host.FinalScreen().has_value(), keep == Keep::kPicture) << script;
    }
    ASSERT_EQ(dumps[Keep::kPicture].size(), 30u) << script;
    EXPECT_EQ(dumps[Keep::kText], dumps[Keep::kPicture]) << script;
    EXPECT_EQ(dumps[Keep::kPicture][0].substr(0, 2), row_0) << script;
    EXPECT_TRUE(dumps[Keep::kNothing].empty()) << script;
  }
}

TEST(HeadlessHost, AProgramThatStopsTakingKeysIsEnded) {
  std::vector<ScriptStep> script(1);
  script[0].key = {'a', 0x1E};
  HeadlessHost::Options options;
  options.max_idle_with_key_waiting = 100;
  HeadlessHost host(std::move(script), options);
  Pc pc(host, platform::PcSettings{});
  EXPECT_THROW(
      {
        while (true) pc.Idle();
      },
      LeaveProgram);
  EXPECT_TRUE(host.Stalled());
  EXPECT_LT(host.IdleCalls(), 200u);
}

class HeadlessProcess : public ::testing::Test {
 protected:
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  HeadlessRun run;  // for its temporary directory
};

TEST_F(HeadlessProcess, AMalformedScriptIsRefusedBeforeTheStartWithStatusTwo) {
  run.WriteFile("keys.txt", "ok\n<Bogus>\n");
  CommandLine command_line;
  command_line.keys_file = run.PathOf("keys.txt");
  bool started = false;
  std::string errors;
  const int status = RunHeadlessProcess(
      command_line, [&](Pc&) { return started = true, 0; }, &WriteScreenshot, errors);
  EXPECT_EQ(status, 2);
  EXPECT_FALSE(started);
  EXPECT_NE(errors.find("line 2, column 1: unknown key <Bogus>"), std::string::npos) << errors;
}

TEST_F(HeadlessProcess, WritesTheScreenAndTheScreenshotAndReturnsTheProgramsStatus) {
  run.WriteFile("keys.txt", "x");
  CommandLine command_line;
  command_line.keys_file = run.PathOf("keys.txt");
  command_line.screen_file = run.PathOf("screen.txt");
  command_line.screenshot_file = run.PathOf("screen.png");
  std::string errors;
  const int status = RunHeadlessProcess(
      command_line,
      [](Pc& pc) {
        pc.video.SetMode(0x12);
        pc.video.SetOverscan(0x11);
        pc.video.WriteString(0, 0, 0x0F, "BRELIX");
        try {
          while (true) pc.Idle();
        } catch (const LeaveProgram&) {
        }
        pc.video.SetMode(0x03);
        return 5;
      },
      &WriteScreenshot, errors);
  EXPECT_EQ(status, 5);
  const std::string screen = Read(run.PathOf("screen.txt"));
  EXPECT_EQ(screen.substr(0, 7), "BRELIX ");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 30);
  const std::string png = Read(run.PathOf("screen.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The IHDR's width and height: 640x480 plus a border on each side.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 640 + 32);
  EXPECT_EQ(be32(20), 480 + 32);
}

// The writer's reason reaches the user and the run ends with status 1, the screen file written.
TEST_F(HeadlessProcess, AScreenshotThatCannotBeWrittenSaysWhyAndEndsWithStatusOne) {
  run.WriteFile("keys.txt", "");
  CommandLine command_line;
  command_line.keys_file = run.PathOf("keys.txt");
  command_line.screen_file = run.PathOf("screen.txt");
  command_line.screenshot_file = run.PathOf("screen.png");
  std::string errors;
  const int status = RunHeadlessProcess(
      command_line, [](Pc&) { return 0; },
      [](const Video&, const std::string&, int) -> std::optional<std::string> {
        return "the screenshot needs libpng (libpng16.so.16), which is not installed";
      },
      errors);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors,
            "brelix: the screenshot needs libpng (libpng16.so.16), which is not installed\n");
  EXPECT_TRUE(std::filesystem::exists(run.PathOf("screen.txt")));
  EXPECT_EQ(
      WriteScreenshot(Video{}, "/nonexistent-dir/x.png", 0),
      std::optional<std::string>("cannot write /nonexistent-dir/x.png: No such file or directory"));
}

TEST(PngWriter, MapsEgaColourValuesToTwoThirdsAndOneThirdIntensities) {
  EXPECT_EQ(textmode::EgaToRgb(0x00), (textmode::Rgb{0, 0, 0}));
  EXPECT_EQ(textmode::EgaToRgb(0x3F), (textmode::Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(textmode::EgaToRgb(0x11), (textmode::Rgb{0x00, 0x55, 0xAA}));  // the Menu's blue
  EXPECT_EQ(textmode::EgaToRgb(0x26), (textmode::Rgb{0xFF, 0xAA, 0x00}));  // orange
  EXPECT_EQ(textmode::EgaToRgb(0x14), (textmode::Rgb{0xAA, 0x55, 0x00}));  // brown
}

// All 256 glyphs of the ROM font on the emulated screen, written into the test output so the
// font can be seen in place.
TEST(PngWriter, WritesAllGlyphsOfTheRomFont) {
  Video video;
  video.SetMode(0x12);
  video.SetPaletteRegister(0, 0x11);
  for (int code = 0; code < 256; ++code) {
    const int column = 8 + (code % 32) * 2, row = 4 + (code / 32) * 2;
    // Codes the write-string service acts on are drawn by direct plane writes.
    for (int line = 0; line < 16; ++line) {
      video.WriteAllPlanes(static_cast<std::size_t>(row) * 1280 + line * 80 + column,
                           RomFont()[code * 16 + line]);
    }
  }
  const test_support::TempDir folder;
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.File("rom_font.png");
  ASSERT_TRUE(WritePng(video, path, 16));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  // Each glyph decodes to its code, or to one with the same glyph (blanks as 0x20).
  const DecodedScreen screen = DecodeCells(video, RomFont());
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t decoded = screen.at(8 + (code % 32) * 2, 4 + (code / 32) * 2).character;
    for (int line = 0; line < 16; ++line) {
      ASSERT_EQ(RomFont()[decoded * 16 + line], RomFont()[code * 16 + line]) << code;
    }
  }
  EXPECT_EQ(screen.at(8, 4).character, 0x20);
  EXPECT_FALSE(WritePng(video, "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace brelix::platform::headless
