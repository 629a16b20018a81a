// The help pages: their layout, the viewer's keys and highlighted lines, and BRELIX.DOC.
#include "program/files/help_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "model/menu/menu_state.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "program/files/help_text.h"
#include "program/screen/screen.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

using test::ScriptedHost;
namespace key = test::key;

// Pads with blanks to 77 cells; a longer text would be cut without notice, so the length check on
// the stored lines further down matters here too.
std::string Padded(std::string_view text) {
  std::string line(text);
  line.resize(77, ' ');
  return line;
}

TEST(HelpPages, AreLaidOutWithBlankLinesAndHeadingsAtTheirLines) {
  files::Help help;
  files::BuildHelpPages(help);
  const std::string blank(77, ' ');
  for (int line = 0; line < 60; ++line) ASSERT_EQ(help.HelpPages[line].size(), 77u) << line;
  EXPECT_EQ(help.HelpPages[0].str(),
            "      BRELIX.EXE V 1.0     Information and Help     Press a key to exit      ");
  // These are the separators; together with the lines checked above and the five ranges below they
  // account for all 60 lines.
  for (int line : {1, 7, 32, 42, 48, 58}) EXPECT_EQ(help.HelpPages[line].str(), blank) << line;
  EXPECT_EQ(help.HelpPages[8].str(), "Description      " + std::string(60, ' '));
  EXPECT_EQ(help.HelpPages[33].str(), "Data input-F keys" + std::string(60, ' '));
  EXPECT_EQ(help.HelpPages[49].str(), "Distribution etc " + std::string(60, ' '));
  EXPECT_EQ(help.HelpPages[59].str().substr(0, 17), files::HelpHeading[3]);
  EXPECT_EQ(help.HelpPages[59].str().substr(17), std::string(60, ' '));

  // The stored lines fall where they belong.
  struct Range {
    int first_text, last_text, first_page;
  };
  for (const Range r :
       {Range{1, 5, 2}, Range{6, 28, 9}, Range{29, 36, 34}, Range{37, 41, 43}, Range{42, 49, 50}}) {
    for (int i = r.first_text; i <= r.last_text; ++i) {
      EXPECT_EQ(help.HelpPages[r.first_page + i - r.first_text].str(), Padded(files::HelpText[i]))
          << i;
    }
    // Each section opens a paragraph.
    EXPECT_EQ(files::HelpText[r.first_text].substr(0, 3).substr(0, 2), "  ");
    // With the check above, this fixes the indent at exactly two blanks, no more.
    EXPECT_NE(files::HelpText[r.first_text][2], ' ');
  }
}

TEST(HelpPages, TextFitsItsLinesInPlainCharacters) {
  for (std::string_view line : files::HelpText) {
    EXPECT_LE(line.size(), 77u) << line;
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7E.
    for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << line;
  }
  for (std::string_view heading : files::HelpHeading) EXPECT_EQ(heading.size(), 17u);
  EXPECT_NE(files::HelpText[41].find("BRELIX.DOC"), std::string_view::npos);
}

class HelpViewerTest : public ::testing::Test {
 protected:
  // The order of these members matters: pc holds on to host and the screen to pc, so each must be
  // built before the next.
  ScriptedHost host;
  platform::Pc pc{host};
  screen::Screen s{pc};
  menu::Menu menu;
  files::Help help;
  test::TempDir dir;

  void SetUp() override {
    pc.video.SetMode(0x12);
    s.CapturedFont = platform::RomFont();
    // BRELIX.DOC is written to the current directory, so this keeps it inside the temporary one,
    // where dir.Read finds it.
    pc.dos.SetCurrentDirectory(dir.path().string());
    files::BuildHelpPages(help);
  }

  // Opens the viewer and presses the keys; it may still be open when they are used up.
  void View(std::initializer_list<platform::Keystroke> keys) {
    host.Type(keys);
    // Cleared first, so that a true value afterwards can only come from the viewer.
    menu.FullRepaint = false;
    // A LeaveProgram passing through ShowHelp ends the call without a normal return. It is
    // swallowed so that the test can still look at HelpTop and the last screen.
    try {
      files::ShowHelp(help, menu, s);
    } catch (const platform::LeaveProgram&) {
    }
  }
};

TEST_F(HelpViewerTest, KeysMoveTheTopWithinItsRange) {
  struct Case {
    std::int16_t from;
    platform::Keystroke key;
    std::int16_t to;
  };
  // The top runs from 0 to 33, since 60 lines less 27 rows leaves 33. A page moves 26, keeping one
  // line in view: 0 goes to 26, 10 + 26 = 36 stops at 33, and 30 goes back to 4. Only Space at 33
  // wraps to 0; PgDn and Down stay at the end.
  const Case cases[] = {
      {0, key::Space, 26}, {26, key::Space, 33}, {10, key::Space, 33}, {33, key::Space, 0},
      {20, key::PgDn, 33}, {0, key::PgDn, 26},   {5, key::PgUp, 0},    {30, key::PgUp, 4},
      {0, key::Up, 0},     {10, key::Up, 9},     {33, key::Down, 33},  {10, key::Down, 11},
      {10, key::End, 33},  {20, key::Home, 0},
  };
  for (const Case& k : cases) {
    help.HelpTop = k.from;
    View({k.key, key::Esc});
    // Both keys must be gone: had the first one closed the viewer, the Esc would still be waiting.
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(help.HelpTop, k.to) << "from " << k.from << " scan " << int(k.key.scan);
    EXPECT_TRUE(menu.FullRepaint);
  }
}

TEST_F(HelpViewerTest, AnyOtherKeyLeaves) {
  // The character 'H' is 0x48, the same number as the scan code of the Up arrow, yet it must leave
  // and not scroll to 9.
  for (const platform::Keystroke leave :
       {key::Esc, key::Enter, key::F1, key::Letter('q'), key::Letter('H'), key::Letter('\x1F')}) {
    help.HelpTop = 10;
    View({leave, key::Down});
    EXPECT_EQ(host.keys.size(), 1u) << int(leave.character);  // the Down was not taken
    // Drops the unread Down so that the next round starts with an empty queue.
    host.keys.clear();
    EXPECT_EQ(help.HelpTop, 10);
    EXPECT_TRUE(menu.FullRepaint);
  }
}

// Which rows of the viewer show their line highlighted (colour 13) rather than white.
std::string HighlightedRows(const platform::DecodedScreen& screen) {
  std::string rows;
  for (int row = 0; row < 27; ++row) {
    // The text starts in column 1. The first cell that is not blank gives the colour of the row;
    // on a blank row the search stops at column 79 and that cell is looked at.
    int column = 1;
    while (column < 79 && screen.at(column, row).character == ' ') ++column;
    if (screen.at(column, row).foreground == 13) rows += std::to_string(row) + " ";
  }
  return rows;
}

TEST_F(HelpViewerTest, ShowsTheFirstAndTheLastPageWithTheirHeadingsHighlighted) {
  View({});
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 0).substr(1, 77), help.HelpPages[0].str());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 26).substr(1, 77), help.HelpPages[26].str());
  EXPECT_EQ(HighlightedRows(*host.last_screen), "0 8 ");
  const std::string key_line =
      "Use Page Up/Down, Home/End, \x18\x19 or Space Bar, other key to exit";
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 28).substr(5, key_line.size()), key_line);

  View({key::End});
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 0).substr(1, 77), help.HelpPages[33].str());
  EXPECT_EQ(HighlightedRows(*host.last_screen), "0 16 26 ");
}

TEST_F(HelpViewerTest, ReopensAtThePageWhereItWasLeft) {
  View({key::PgDn, key::Esc});
  EXPECT_EQ(help.HelpTop, 26);
  View({});
  EXPECT_EQ(help.HelpTop, 26);
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 0).substr(1, 77), help.HelpPages[26].str());
}

TEST_F(HelpViewerTest, SWritesTheSixtyLinesAndSaysSoUntilTheNextKey) {
  View({key::Letter('S')});
  std::string expected;
  for (const files::HelpLine& line : help.HelpPages) expected += line.str() + "\r\n";
  EXPECT_EQ(dir.Read("BRELIX.DOC"), expected);
  // Each line is 77 characters plus CR LF, 79 bytes in all.
  EXPECT_EQ(expected.size(), 60u * 79u);
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 27).substr(30, 18), " Saved BRELIX.DOC ");

  // The lower-case letter saves as well, and the Down that follows clears the notice row.
  View({key::Letter('s'), key::Down});
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 27), std::string(80, ' '));
}

// Too little space writes nothing and says so where the saved notice would stand, with the beep;
// the next key removes the notice.
TEST_F(HelpViewerTest, SWithTooLittleSpaceWritesNothingAndSaysSo) {
  dir.Write("BRELIX.DOC", "old\r\n");
  pc.dos.SetFreeClustersOverride(10);
  View({key::Letter('S')});
  EXPECT_EQ(dir.Read("BRELIX.DOC"), "old\r\n");
  ASSERT_TRUE(host.last_screen.has_value());
  // The slice starts one column before the notice, which fills columns 30 to 47, so it also shows
  // a blank on either side.
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 27).substr(29, 20), "  Failed BRELIX.DOC ");
  EXPECT_TRUE(host.tone_heard);
  View({key::Letter('S'), key::Down});
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 27), std::string(80, ' '));
}

TEST_F(HelpViewerTest, AFailedWriteKeepsTheOldFileAndTheViewer) {
  dir.Write("BRELIX.DOC", "old\r\n");
  pc.dos.FailFileOperation(10);  // a line of the new file
  View({key::Letter('S'), key::Down});
  EXPECT_EQ(dir.Read("BRELIX.DOC"), "old\r\n");
  EXPECT_EQ(help.HelpTop, 1);  // still open after the failed save
  ASSERT_TRUE(host.last_screen.has_value());
  EXPECT_EQ(test::ScreenRow(*host.last_screen, 27), std::string(80, ' '));
}

}  // namespace
}  // namespace brelix
