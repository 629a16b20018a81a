// The in-place line editor of the Menu rows and the station names. It keeps no copy of the line:
// the cells of the screen are the line, and whoever needs the text reads it back.
#include "program/entry/line_editor.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bios_keyboard.h"
#include "program/screen/key_reading.h"
#include "program/screen/text_screen.h"

namespace brelix::entry {
namespace {

using platform::Scan;

constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEsc = 0x1B;
constexpr int kFirstNameRow = menu::kNameA;

}  // namespace

void RedrawTail(menu::Menu& menu, screen::Screen& s, int shift) {
  const int column = menu.MenuColumn;
  const int count = menu::kLineEndColumn + 1 - column - shift;
  // Shift 0 draws cells column+1..56 one cell further left (column 56 is the box's blank inside);
  // shift 1 draws cells column..54 one cell further right, losing what column 55 showed.
  if (count > 0) {
    menu.EditBuffer = screen::ReadBack(s, column - shift + 1, menu.MenuRow, count);
    screen::PutText(s, column + shift, menu.MenuRow, menu.EditBuffer.view());
  }
  menu.EditPending = true;
}

void EditKey(menu::Menu& menu, screen::Screen& s, int first_column) {
  const auto c = static_cast<std::uint8_t>(menu.KeyChar);
  if (!platform::IsExtendedKey(c)) {
    if (c == kBackspace) {
      if (menu.MenuColumn > first_column) {
        --menu.MenuColumn;
        RedrawTail(menu, s, 0);
      }
      return;
    }
    if (s.InsertMode) RedrawTail(menu, s, 1);
    screen::PutText(s, menu.MenuColumn, menu.MenuRow, std::string(1, menu.KeyChar));
    menu.EditPending = true;
    if (menu.MenuColumn < menu::kLastEditColumn) ++menu.MenuColumn;
    return;
  }
  switch (static_cast<Scan>(s.LastScanCode)) {
    case Scan::Left:
      if (menu.MenuColumn > first_column) --menu.MenuColumn;
      break;
    case Scan::Right:
      if (menu.MenuColumn < menu::kLastEditColumn) ++menu.MenuColumn;
      break;
    case Scan::Ins:
      s.InsertMode = !s.InsertMode;
      break;
    case Scan::Del:
      RedrawTail(menu, s, 0);
      break;
    case Scan::Home:
      menu.MenuColumn = static_cast<std::int16_t>(first_column);
      break;
    case Scan::End:
      if (menu.MenuRow < menu::kLineOfSight) {
        if (menu::IsCursorRow(menu.MenuRow)) {
          menu.MenuColumn = menu::ColumnTable[static_cast<std::size_t>(menu.MenuRow)].EndColumn;
        }
      } else {
        // Just right of the last character that is not a blank in first_column..54.
        menu.EditBuffer =
            screen::ReadBack(s, first_column, menu.MenuRow, menu::kLineEndColumn - first_column);
        menu.MenuColumn = menu::kLineEndColumn;
        while (!menu.EditBuffer.empty() && menu.EditBuffer.back() == ' ') {
          menu.EditBuffer.PopBack();
          --menu.MenuColumn;
        }
      }
      break;
    default:
      break;
  }
}

void EditStationName(menu::Menu& menu, screen::Screen& s) {
  const std::int16_t saved_column = menu.MenuColumn;
  menu.MenuColumn = menu::kNameColumn;
  std::uint8_t c = 0;
  do {
    screen::WaitKey(s, menu.MenuColumn, menu.MenuRow);
    c = screen::ReadKey(s);
    menu.KeyChar = static_cast<char>(c);  // names keep their case
    if (c == 0x00 || c == kBackspace || c >= 0x20) {
      EditKey(menu, s, menu::kNameColumn);
    } else if (c == kEsc) {
      menu.MenuColumn = saved_column;
      return;
    }
  } while (c != kEnter);
  const auto row = static_cast<std::size_t>(menu.MenuRow);
  menu.EditBuffer = screen::ReadBack(s, menu::kNameColumn, menu.MenuRow,
                                     menu::kLineEndColumn + 1 - menu::kNameColumn);
  if (row >= kFirstNameRow && row < menu.RowText.size()) menu.RowText[row] = menu.EditBuffer.view();
  menu.MenuColumn = saved_column;
}

}  // namespace brelix::entry
