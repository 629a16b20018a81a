// The host's Alt-R without a rotator to turn: the azimuth read from a screen as the Menu shows it
// (d:mm:ss, decimal degrees, a whole turn, the stars of coincident stations, another screen),
// Alt-R left to the program without --rotator, and the options of the hosts that ask for it.
#include "hosts/modules/screen_rotator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "hosts/support/options.h"
#include "hosts/support/screen_azimuth.h"

namespace brelix::platform {
namespace {

// The golden dump of the Menu as cells: its text, every character beyond ASCII (the frame, the
// note sign) one of code page 437's frame characters.
DecodedScreen MenuScreen(const std::string& azimuth_cells = "") {
  std::ifstream file(BRELIX_GOLDEN_DIR "/menu.txt");
  DecodedScreen screen;
  screen.cells.assign(static_cast<std::size_t>(screen.columns * screen.rows), DecodedCell{});
  std::string line;
  for (int row = 0; row < screen.rows && std::getline(file, line); ++row) {
    int column = 0;
    for (std::size_t i = 0; i < line.size() && column < screen.columns; ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte >= 0x80 && byte < 0xC0) continue;  // the rest of a UTF-8 character
      screen.cells[static_cast<std::size_t>(row * screen.columns + column)].character =
          byte < 0x80 ? byte : 0xBA;
      ++column;
    }
  }
  if (!azimuth_cells.empty()) {
    // Row 16, the azimuth's twelve cells from column 44.
    for (std::size_t i = 0; i < 12; ++i) {
      const char c = i < azimuth_cells.size() ? azimuth_cells[i] : ' ';
      screen.cells[static_cast<std::size_t>(16 * screen.columns + 44) + i].character =
          static_cast<std::uint8_t>(c);
    }
  }
  return screen;
}

TEST(ScreenAzimuth, TheMenusAzimuthRowReadBack) {
  const std::optional<double> golden = MenuAzimuthShown(MenuScreen());
  ASSERT_TRUE(golden);
  EXPECT_NEAR(*golden, 285 + 50 / 60.0 + 5 / 3600.0, 1e-9);
  const std::pair<std::string, std::optional<double>> cases[] = {
      {" 19:10:01", 19 + 10 / 60.0 + 1 / 3600.0},
      {"  0:00:00", 0.0},
      {"360:00:00", 0.0},  // a heading a hair west of north, rounded up by the Menu
      {" 285.8347", 285.8347},
      {" *******", std::nullopt},
      {"   ", std::nullopt},  // an empty row
      {" 19:61:00", std::nullopt},
      {" 400:00:00", std::nullopt},
  };
  for (const auto& [cells, expected] : cases) {
    const std::optional<double> shown = MenuAzimuthShown(MenuScreen(cells));
    ASSERT_EQ(shown.has_value(), expected.has_value()) << "\"" << cells << "\"";
    if (expected) {
      EXPECT_NEAR(*shown, *expected, 1e-9) << cells;
    }
  }
  DecodedScreen other;  // a blank screen (the help pages, the start) has no azimuth row
  other.cells.assign(static_cast<std::size_t>(other.columns * other.rows), DecodedCell{});
  EXPECT_FALSE(MenuAzimuthShown(other));
}

TEST(ScreenRotator, AltRIsTheHostsOnlyWithARotator) {
  const Keystroke alt_r{0, 0x13}, r{'r', 0x13}, alt_x{0, 0x2D};
  const ScreenRotator none(std::nullopt);
  EXPECT_FALSE(none.Wants(alt_r));
  ScreenRotator some(rotator::RotatorChoice{2, "127.0.0.1:1"});
  EXPECT_TRUE(some.Wants(alt_r));
  EXPECT_FALSE(some.Wants(r));
  EXPECT_FALSE(some.Wants(alt_x));
  // A screen without an azimuth turns nothing and says so.
  DecodedScreen blank;
  blank.cells.assign(static_cast<std::size_t>(blank.columns * blank.rows), DecodedCell{});
  some.TurnToShownAzimuth(blank);
  some.WaitUntilIdle();
  EXPECT_EQ(some.TakeNews(), "rotator: the Menu shows no azimuth");
  EXPECT_EQ(some.TakeNews(), "");
}

TEST(ScreenRotator, TheHostsTakeTheRotatorsOptions) {
  const auto parse = [](std::vector<std::string_view> words) { return ParseCommandLine(words); };
  const ParsedCommandLine window = parse({"--window", "--rotator", "shack:4600"});
  ASSERT_FALSE(window.error) << *window.error;
  ASSERT_TRUE(window.command_line.rotator);
  EXPECT_EQ(window.command_line.rotator->model, 2);
  EXPECT_EQ(window.command_line.rotator->device, "shack:4600");
  const ParsedCommandLine direct =
      parse({"--terminal", "--rotator-model", "1", "--rotator-device", "/dev/ttyUSB0"});
  ASSERT_FALSE(direct.error) << *direct.error;
  EXPECT_EQ(direct.command_line.rotator->model, 1);
  EXPECT_EQ(direct.command_line.rotator->device, "/dev/ttyUSB0");
  EXPECT_FALSE(parse({"--terminal"}).command_line.rotator);
  const std::pair<std::vector<std::string_view>, std::string> refused[] = {
      {{"--headless", "--rotator", "localhost"}, "options of the window and the terminal"},
      {{"--rotator", "localhost", "--rotator-model", "1"}, "exclude each other"},
      {{"--rotator-device", "/dev/ttyS0"}, "--rotator-device goes with --rotator-model"},
      {{"--rotator", "localhost:99999"}, "the port is a number from 1 to 65535"},
  };
  for (const auto& [words, said] : refused) {
    const ParsedCommandLine p = parse(words);
    ASSERT_TRUE(p.error) << words.front();
    EXPECT_NE(p.error->find(said), std::string::npos) << *p.error;
  }
}

}  // namespace
}  // namespace brelix::platform
