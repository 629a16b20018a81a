// The Menu's interaction loop: repaints what is due, waits for a key and dispatches it to the
// line editor, the field commit, the row cursor and Tab movement, or a command.
#include "program/app/main_loop.h"

#include <cstddef>
#include <cstdint>

#include "model/entry/menu_calc.h"
#include "model/menu/characters.h"
#include "platform/bios_keyboard.h"
#include "program/app/field_entry.h"
#include "program/app/menu_screen.h"
#include "program/cities/city_picker.h"
#include "program/entry/line_editor.h"
#include "program/files/config_file.h"
#include "program/files/file_notice.h"
#include "program/files/help_pages.h"
#include "program/screen/key_reading.h"
#include "program/screen/text_screen.h"

namespace brelix::app {
namespace {

using menu::IsCursorRow;
using menu::kLabelColumn;
using platform::Scan;

using files::kLimitsColumn;
using files::kLimitsRow;

using menu::Station;

enum class TabDirection { Backward = 1, Forward = 2 };

std::size_t Index(int row) {
  return static_cast<std::size_t>(row);
}

// Rows whose value is one item: Tab leaves them at once.
bool HoldsOneValue(int row) {
  return menu::IsLocatorRow(row) || row == menu::kDistance || menu::IsNumberRow(row);
}

// The rows on which a full stop is typed: the plain numbers.
bool TakesFullStop(int row) {
  return row == menu::kDistance || menu::IsNumberRow(row);
}

// The rows a move of the row cursor goes, before it wraps round.
int RowStep(RowMove move) {
  switch (move) {
    case RowMove::kUp:
      return -1;
    case RowMove::kDown:
      return 1;
    case RowMove::kStay:
    case RowMove::kSaveAndStay:
      break;
  }
  return 0;
}

void CommitIfPending(Program& p) {
  if (p.menu.EditPending) CommitEditedField(p.screen, p.menu);
}

// A column is a Tab stop of an angle row when the row's text shows a colon just left of it, or
// when it is the end stop of the direction.
bool IsTabStop(const menu::Menu& menu, int row, int column, TabDirection direction) {
  const auto& columns = menu::ColumnTable[Index(row)];
  const int end_stop =
      direction == TabDirection::Forward ? columns.LastTabColumn : columns.FirstTabColumn;
  if (column == end_stop) return true;
  const int left = column - 1 - menu::kValueColumn;  // the text's index shown at column - 1
  const auto& text = menu.RowText[Index(row)];
  return left >= 0 && static_cast<std::size_t>(left) < text.size() &&
         text[static_cast<std::size_t>(left)] == ':';
}

void TabMove(Program& p, TabDirection direction) {
  auto& menu = p.menu;
  const int row = menu.MenuRow;
  if (!IsCursorRow(row)) return;
  const int column = menu.MenuColumn;
  const bool forward = direction == TabDirection::Forward;
  if (!HoldsOneValue(row)) {
    if (forward) {
      for (int x = column + 1; x <= menu::kLastEditColumn; ++x) {
        if (IsTabStop(menu, row, x, direction)) {
          menu.MenuColumn = static_cast<std::int16_t>(x);
          return;
        }
      }
    } else {
      const int first = menu::ColumnTable[Index(row)].FirstTabColumn;
      for (int x = column - 1; x >= first; --x) {
        if (IsTabStop(menu, row, x, direction)) {
          menu.MenuColumn = static_cast<std::int16_t>(x);
          return;
        }
      }
    }
  }
  MoveRowCursor(p, forward ? RowMove::kDown : RowMove::kUp);
  const auto& columns = menu::ColumnTable[Index(menu.MenuRow)];
  menu.MenuColumn = forward ? columns.FirstTabColumn : columns.LastTabColumn;
}

// F11 and F12: a place from the city list for station A or B.
void PickStation(Program& p, Station station) {
  const std::int16_t saved_row = p.menu.MenuRow;
  p.menu.MenuRow = menu::LatitudeRow(station);
  const bool have_list = p.cities.CityLast > 0;
  if (have_list) cities::PickCity(p.cities, p.menu, p.screen);
  // Still on a row of that station, so the azimuth and path loss are computed afresh.
  RefreshMenu(p.screen, p.menu);
  p.menu.MenuRow = saved_row;
  // No list to pick from is told as a file that could not be read is.
  if (!have_list) files::TellMenuFileFailure(p.screen, p.menu, files::kNoCityList);
}

// Alt-F11 and Alt-F12: a name for a station that has none.
void NameStation(Program& p, Station station) {
  const std::int16_t saved_row = p.menu.MenuRow;
  const menu::Row name_row = menu::NameRow(station);
  p.menu.MenuRow = name_row;
  if (p.menu.RowText[Index(name_row)].empty()) entry::EditStationName(p.menu, p.screen);
  RefreshMenu(p.screen, p.menu);
  p.menu.MenuRow = saved_row;
}

// After the Menu is painted: a BRELIX.CFG that is there but could not be read is told.
void TellIfNotLoaded(Program& p, bool loaded) {
  if (!loaded) files::TellMenuFileFailure(p.screen, p.menu, files::kMenuNotLoaded);
}

void Reload(Program& p) {
  const bool loaded = files::LoadConfig(p.screen, p.menu);
  PaintMenuBox(p.screen, p.menu);
  MoveRowCursor(p, RowMove::kStay);
  RefreshMenu(p.screen, p.menu);
  TellIfNotLoaded(p, loaded);
}

void DispatchCharacter(Program& p, char c) {
  auto& menu = p.menu;
  if ((c >= 'A' && c <= 'X') || c == ' ' || (c >= '0' && c <= ':') || c == '\b') {
    entry::EditKey(menu, p.screen, menu::kValueColumn);
  } else if (c == '.') {
    if (TakesFullStop(menu.MenuRow)) entry::EditKey(menu, p.screen, menu::kValueColumn);
  } else if (c == '\r') {
    CommitIfPending(p);
  } else if (c == '\t') {
    CommitIfPending(p);
    TabMove(p, TabDirection::Forward);
  }
}

// False when the key ends the loop (Alt-X).
bool DispatchExtended(Program& p, std::uint8_t scan) {
  auto& menu = p.menu;
  switch (static_cast<Scan>(scan)) {
    case Scan::ShiftTab:
    case Scan::CtrlTab:
      CommitIfPending(p);
      TabMove(p, TabDirection::Backward);
      break;
    case Scan::AltX:
      return false;
    case Scan::F1:
      CommitIfPending(p);  // a pending edit is not lost
      files::ShowHelp(p.help, menu, p.screen);
      break;
    case Scan::F3:
      menu.DistanceUnit =
          static_cast<std::int16_t>(menu.DistanceUnit >= 2 ? 0 : menu.DistanceUnit + 1);
      // The distance row follows the new unit whatever the current row.
      entry::PathLoss(menu);
      RefreshMenu(p.screen, menu);
      break;
    case Scan::F5:
      MoveRowCursor(p, RowMove::kSaveAndStay);
      break;
    case Scan::F7:
      Reload(p);
      break;
    case Scan::F9:
      menu.BeepOn = !menu.BeepOn;
      RefreshMenu(p.screen, menu);
      break;
    case Scan::F11:
      PickStation(p, Station::kA);
      break;
    case Scan::F12:
      PickStation(p, Station::kB);
      break;
    case Scan::AltF11:
      NameStation(p, Station::kA);
      break;
    case Scan::AltF12:
      NameStation(p, Station::kB);
      break;
    case Scan::Home:
    case Scan::End:
    case Scan::Left:
    case Scan::Right:
    case Scan::Ins:
    case Scan::Del:
      entry::EditKey(menu, p.screen, menu::kValueColumn);
      break;
    case Scan::Down:
      CommitIfPending(p);
      MoveRowCursor(p, RowMove::kDown);
      break;
    case Scan::Up:
      CommitIfPending(p);
      MoveRowCursor(p, RowMove::kUp);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void MoveRowCursor(Program& p, RowMove move) {
  auto& menu = p.menu;
  auto& s = p.screen;
  // The plain label reads back as its characters, which the save relies on.
  if (IsCursorRow(menu.MenuRow)) {
    screen::PutText(s, kLabelColumn, menu.MenuRow, menu::RowLabel[Index(menu.MenuRow)]);
  }
  bool saved = false;
  const bool saving = move == RowMove::kSaveAndStay;
  if (saving) {
    saved = files::SaveToFile(s, menu, p.help, files::FileKind::Menu);
  } else {
    menu.MenuRow = static_cast<std::int16_t>(menu.MenuRow + RowStep(move));
  }
  if (menu.MenuRow < menu::kFirstCursorRow) menu.MenuRow = menu::kLastCursorRow;
  if (menu.MenuRow > menu::kLastCursorRow) menu.MenuRow = menu::kFirstCursorRow;
  const int k = saved ? menu::kSavedLimitText : menu::LimitTextFor(menu.MenuRow);
  screen::PutText(s, kLimitsColumn, kLimitsRow, menu::LimitText[Index(k)]);
  s.TextAttribute = screen::attr::HighlightedLabel;
  screen::PutColouredText(s, kLabelColumn, menu.MenuRow, menu::RowLabel[Index(menu.MenuRow)]);
  // Whatever kept the save from its file, the user is told that the Menu was not saved.
  if (saving && !saved) files::TellMenuFileFailure(s, menu, files::kMenuNotSaved);
}

void RunMainLoop(Program& p) {
  auto& menu = p.menu;
  auto& s = p.screen;
  for (;;) {
    if (menu.FullRepaint) {
      PaintMenuScreen(s);
      const bool loaded = menu.MenuRow != 0 || files::LoadConfig(s, menu);
      PaintMenuBox(s, menu);  // clears the box, since FullRepaint is still set
      menu.FullRepaint = false;
      MoveRowCursor(p, RowMove::kStay);
      RefreshMenu(s, menu);
      TellIfNotLoaded(p, loaded);
    }
    menu.ParseError = false;
    screen::WaitKey(s, menu.MenuColumn, menu.MenuRow);
    const std::uint8_t c = screen::ReadKey(s);
    menu.KeyChar = menu::UpperCase(static_cast<char>(c));
    if (!platform::IsExtendedKey(c)) {
      DispatchCharacter(p, menu.KeyChar);
    } else if (!DispatchExtended(p, s.LastScanCode)) {
      return;
    }
  }
}

}  // namespace brelix::app
