// The line editor on the screen cells: typing in both modes, Backspace, Del, the cursor keys and
// the ends of the line, on the Menu rows and the name rows.
#include "program/entry/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "tests/support/menu_fixture.h"

namespace brelix {
namespace {

using platform::Scan;

// A key as the main loop hands it over: a character, or an extended key by its scan code.
struct Key {
  char character;
  Scan scan;
};
Key Char(char c) {
  return {c, Scan{0}};
}
Key Ext(Scan scan) {
  return {0, scan};
}
std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Char(c));
  return keys;
}

struct EditCase {
  const char* name;
  int row;
  const char* shown;  // the 12 cells 44..55 before the keys
  int column;
  bool insert;
  std::vector<Key> keys;
  const char* expected;  // the 12 cells after
  int expected_column;
  bool pending;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEditorTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, EditsTheCellsInPlace) {
  const EditCase& c = GetParam();
  testing_menu::MenuOnPc m;
  m.menu.MenuRow = static_cast<std::int16_t>(c.row);
  m.menu.MenuColumn = static_cast<std::int16_t>(c.column);
  m.s.InsertMode = c.insert;
  screen::PutText(m.s, 44, c.row, c.shown);
  for (const Key& key : c.keys) {
    m.menu.KeyChar = key.character;
    m.s.LastScanCode = static_cast<std::uint8_t>(key.scan);
    entry::EditKey(m.menu, m.s, 44);
  }
  EXPECT_EQ(m.Cells(44, c.row, 12), c.expected);
  EXPECT_EQ(m.menu.MenuColumn, c.expected_column);
  EXPECT_EQ(m.menu.EditPending, c.pending);
}

const std::vector<EditCase> kEditCases = {
    {"OverwriteReplacesAndAdvances", 9, " 33:52:20 S ", 45, false, Typed("1"), " 13:52:20 S ", 46,
     true},
    {"InsertPushesTheLastCellOut", 9, " 33:52:20 S ", 45, true, Typed("1"), " 133:52:20 S", 46,
     true},
    {"TypingAtColumn54StaysThere", 9, " 33:52:20 S ", 54, false, Typed("NW"), " 33:52:20 W ", 54,
     true},
    {"BackspaceAtFirstColumnDoesNothing", 9, " 33:52:20 S ", 44, false, Typed("\b"), " 33:52:20 S ",
     44, false},
    {"BackspaceClosesUp", 9, " 33:52:20 S ", 46, false, Typed("\b"), " 3:52:20 S  ", 45, true},
    {"DelClosesUpAndBlanksColumn55",
     10,
     "151:12:30 E ",
     44,
     false,
     {Ext(Scan::Del)},
     "51:12:30 E  ",
     44,
     true},
    {"LeftStopsAtFirstColumn",
     9,
     " 33:52:20 S ",
     45,
     false,
     {Ext(Scan::Left), Ext(Scan::Left)},
     " 33:52:20 S ",
     44,
     false},
    {"RightStopsAt54",
     9,
     " 33:52:20 S ",
     53,
     false,
     {Ext(Scan::Right), Ext(Scan::Right)},
     " 33:52:20 S ",
     54,
     false},
    {"HomeGoesToFirstColumn",
     9,
     " 33:52:20 S ",
     52,
     false,
     {Ext(Scan::Home)},
     " 33:52:20 S ",
     44,
     false},
    {"EndOnLatitude", 9, " 33:52:20 S ", 44, false, {Ext(Scan::End)}, " 33:52:20 S ", 54, false},
    {"EndOnLocator", 11, "   QF56OD   ", 44, false, {Ext(Scan::End)}, "   QF56OD   ", 52, false},
    {"EndOnAzimuth", 16, "285:50:05   ", 44, false, {Ext(Scan::End)}, "285:50:05   ", 52, false},
    {"EndOnFrequency", 17, " 432.0 MHz  ", 44, false, {Ext(Scan::End)}, " 432.0 MHz  ", 49, false},
    {"InsSwitchesToInsertMode",
     9,
     " 33:52:20 S ",
     45,
     false,
     {Ext(Scan::Ins), Char('7')},
     " 733:52:20 S",
     46,
     true},
    {"OtherExtendedKeysDoNothing",
     9,
     " 33:52:20 S ",
     45,
     false,
     {Ext(Scan::F2), Ext(Scan::PgUp)},
     " 33:52:20 S ",
     45,
     false},
};

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& test) { return std::string(test.param.name); });

// End on a name row lands just right of the last character that is not a blank in 33..54.
TEST(LineEditorNameRow, EndFindsTheEndOfTheName) {
  struct Case {
    std::string shown;  // from column 33
    int expected_column;
  };
  const Case cases[] = {{"Sydney", 39}, {"", 33}, {std::string(21, ' ') + "X", 55}};
  for (const Case& c : cases) {
    testing_menu::MenuOnPc m;
    m.menu.MenuRow = 23;
    m.menu.MenuColumn = 33;
    screen::PutText(m.s, 33, 23, c.shown);
    m.menu.KeyChar = 0;
    m.s.LastScanCode = static_cast<std::uint8_t>(Scan::End);
    entry::EditKey(m.menu, m.s, 33);
    EXPECT_EQ(m.menu.MenuColumn, c.expected_column) << '"' << c.shown << '"';
  }
}

// At column 55 of a name row, typing replaces column 55 and the cursor stays.
TEST(LineEditorNameRow, TypingAtColumn55ReplacesIt) {
  testing_menu::MenuOnPc m;
  m.menu.MenuRow = 24;
  m.menu.MenuColumn = 55;
  for (char c : std::string("ab")) {
    m.menu.KeyChar = c;
    entry::EditKey(m.menu, m.s, 33);
  }
  EXPECT_EQ(m.Cells(54, 24, 2), " b");
  EXPECT_EQ(m.menu.MenuColumn, 55);
}

}  // namespace
}  // namespace brelix
