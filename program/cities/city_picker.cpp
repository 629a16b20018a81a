// The city picker: a window of 100 cells over the CityList, paged and sorted, from which Enter
// takes a place's position and name into station A or B.
#include "program/cities/city_picker.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/entry/coord_parse.h"
#include "model/menu/characters.h"
#include "platform/bios_keyboard.h"
#include "program/screen/error_signal.h"
#include "program/screen/key_reading.h"
#include "program/screen/text_screen.h"

namespace brelix::cities {
namespace {

using menu::IsDigit;
using platform::Scan;

inline constexpr int kCells = 100;
inline constexpr int kCellsPerColumn = 25;
inline constexpr int kCellChars = 19;
inline constexpr int kNameChars = 23;
inline constexpr std::uint8_t kEntryColour = screen::attr::Text;
inline constexpr std::uint8_t kHeadingColour = screen::attr::Heading;
inline constexpr std::uint8_t kSelectedColour = screen::attr::Emphasis;
inline constexpr std::string_view kFileError = "CITYDATA.TXT file error ";
inline constexpr int kFileErrorColumn = 28;
inline constexpr int kFileErrorRow = 29;

int CellColumn(int cell) {
  return (cell / kCellsPerColumn) * 20 + 1;
}
int CellRow(int cell) {
  return cell % kCellsPerColumn + 4;
}

void FullRedraw(Cities& c, screen::Screen& s) {
  for (int cell = 0; cell <= c.LastCell; ++cell) {
    c.CellSelected = cell == c.PickerCursor;
    DrawCell(c, s, cell);
  }
}

// The window a column of cells up or down; true when it moved and was redrawn.
bool PageUp(Cities& c, screen::Screen& s) {
  if (c.PickerTop <= 0) return false;
  c.PickerTop = static_cast<std::int16_t>(std::max(0, c.PickerTop - kCellsPerColumn));
  FullRedraw(c, s);
  return true;
}

bool PageDown(Cities& c, screen::Screen& s) {
  if (c.CityLast < kCells) return false;  // everything fits in the window
  if (c.PickerTop < c.CityLast - (kCells + kCellsPerColumn)) {
    c.PickerTop = static_cast<std::int16_t>(c.PickerTop + kCellsPerColumn);
  } else {
    c.PickerTop = static_cast<std::int16_t>(c.CityLast - c.LastCell);  // the last entry last
  }
  FullRedraw(c, s);
  return true;
}

// Copies one coordinate of the entry into the EditBuffer: from `start` (0-based) up to and with
// the first character that is neither a digit nor a colon, its hemisphere letter; `start` moves
// past it.
void CopyCoordinate(const std::string& work, int& start, menu::Menu& menu) {
  menu.EditBuffer = "";
  std::size_t i = static_cast<std::size_t>(start);
  while (i < work.size()) {
    const char ch = menu::UpperCase(work[i]);
    menu.EditBuffer.Append(ch);
    ++i;
    if (!IsDigit(ch) && ch != ':') break;
  }
  start = static_cast<int>(i);
}

// Takes the entry under the cursor, as FormatCityEntry left it, into the station whose latitude
// row is MenuRow. True when both coordinates parsed with the right hemisphere letters; otherwise
// nothing has changed.
bool Pick(const EntryFormat& place, menu::Menu& menu) {
  const menu::Menu before = menu;
  const menu::Station station = menu::StationOfRow(menu.MenuRow);
  menu.ParseError = false;
  int coordinate_start = place.NameEnd;
  for (const std::string_view letters : {std::string_view("NS"), std::string_view("EW")}) {
    CopyCoordinate(place.EntryWork, coordinate_start, menu);
    entry::ParseCoordinates(menu);
    if (menu.ParseError || letters.find(menu.ParsedLetter) == std::string_view::npos) {
      menu = before;  // the station keeps every value it had
      return false;
    }
    menu.MenuRow = static_cast<std::int16_t>(menu.MenuRow + 1);
  }
  menu.RowText[menu::NameRow(station)] = std::string_view(place.EntryName).substr(0, kNameChars);
  return true;
}

// A refused pick: the message below the cells and the error signal of a refused field.
void RefusePick(menu::Menu& menu, screen::Screen& s) {
  screen::PutText(s, kFileErrorColumn, kFileErrorRow, kFileError);
  s.LastTick = s.pc.timer.TickCountLow();  // the signal's timing starts now
  screen::ErrorSignal(s, menu.BeepOn);
}

}  // namespace

std::string FormatCityEntry(Cities& c, screen::Screen& s, int index, EntryFormat& out) {
  out.EntryWork = index >= 0 && static_cast<std::size_t>(index) < c.CityList.size()
                      ? c.CityList[static_cast<std::size_t>(index)].text.str()
                      : std::string();
  out.EntryName.clear();
  out.NameEnd = 0;
  s.TextAttribute = kEntryColour;
  std::string& work = out.EntryWork;
  std::string& name = out.EntryName;
  bool digit_found = false;
  int i = 0;  // a position in EntryWork counted from 1
  do {
    ++i;
    const int n = static_cast<int>(work.size());
    const char ch = i <= n ? work[static_cast<std::size_t>(i - 1)] : ' ';
    if (IsDigit(ch) && !digit_found) {
      digit_found = true;
      out.NameEnd = i - 1;
    }
    // Blanks after the first digit go, except one in the last position.
    if (digit_found && ch == ' ' && i < n) {
      work.erase(static_cast<std::size_t>(i - 1), 1);
      --i;
    }
    if (!digit_found || i > n || (!name.empty() && name[0] == '|')) name += ch;
  } while (!(name.size() >= kNameChars && i >= static_cast<int>(work.size())));

  if (!digit_found && name[0] != '|') name[0] = '|';  // no coordinates: a heading
  if (name[0] == '|' && !c.CellSelected) {
    s.TextAttribute = kHeadingColour;
  } else if (c.CellSelected) {
    s.TextAttribute = kSelectedColour;
  }
  return name.substr(0, kCellChars);
}

void DrawCell(Cities& c, screen::Screen& s, int cell) {
  EntryFormat entry;
  const std::string text = FormatCityEntry(c, s, c.PickerTop + cell, entry);
  screen::PutColouredText(s, CellColumn(cell), CellRow(cell), text);
}

void SortCityList(Cities& c) {
  if (c.CityLast < 1) return;
  auto goes_before = [&c](const CityEntry& t, const CityEntry& other) {
    if (c.SortByName) {
      const std::string_view a = t.text.view(), b = other.text.view();
      return std::lexicographical_compare(
          a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
    }
    return other.order > t.order;
  };
  // Binary insertion over entries 1..CityLast: equal keys keep their order, entry 0 stays first.
  auto first = c.CityList.begin();
  for (int i = 1; i <= c.CityLast; ++i) {
    const CityEntry& t = first[i];
    int lo = 1, hi = i - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (goes_before(t, first[mid])) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    std::rotate(first + lo, first + i, first + i + 1);
  }
}

void PickCity(Cities& c, menu::Menu& menu, screen::Screen& s) {
  screen::ClearScreen(s);
  screen::PutColouredText(s, 30, 0, "Select a City");  // in the attribute the clock left
  s.TextAttribute = kSelectedColour;
  screen::PutColouredText(s, 22, 2, "\x1B\x18\x19\x1A Home/End <Enter> (S)ort Esc");
  c.LastCell = std::min<std::int16_t>(kCells - 1, c.CityLast);

  FullRedraw(c, s);
  bool error_shown = false;
  for (;;) {
    c.CellSelected = true;
    DrawCell(c, s, c.PickerCursor);
    const int previous = c.PickerCursor;
    c.CellSelected = false;

    const std::uint8_t key = screen::ReadKey(s);
    if (error_shown) {
      screen::ClearWindow(s, 0, kFileErrorColumn, kFileErrorRow,
                          kFileErrorColumn + static_cast<int>(kFileError.size()) - 1,
                          kFileErrorRow);
      error_shown = false;
    }
    bool redrawn = false;
    bool leave = false;
    if (platform::IsExtendedKey(key)) {
      switch (static_cast<Scan>(s.LastScanCode)) {
        case Scan::Left:
          if (c.PickerCursor >= kCellsPerColumn) {
            c.PickerCursor = static_cast<std::int16_t>(c.PickerCursor - kCellsPerColumn);
          } else {
            redrawn = PageUp(c, s);
          }
          break;
        case Scan::Right:
          if (c.PickerCursor < kCells - kCellsPerColumn) {
            c.PickerCursor = static_cast<std::int16_t>(c.PickerCursor + kCellsPerColumn);
          } else {
            redrawn = PageDown(c, s);
          }
          break;
        case Scan::Up:
          if (c.PickerCursor > 0) {
            c.PickerCursor = static_cast<std::int16_t>(c.PickerCursor - 1);
          } else {
            redrawn = PageUp(c, s);
          }
          break;
        case Scan::Down:
          if (c.PickerCursor < c.LastCell) {
            c.PickerCursor = static_cast<std::int16_t>(c.PickerCursor + 1);
          } else {
            redrawn = PageDown(c, s);
          }
          break;
        case Scan::Home:
          c.PickerCursor = 0;
          c.PickerTop = 0;
          FullRedraw(c, s);
          redrawn = true;
          break;
        case Scan::End:
          c.PickerCursor = c.LastCell;
          c.PickerTop = static_cast<std::int16_t>(c.CityLast - c.LastCell);
          FullRedraw(c, s);
          redrawn = true;
          break;
        default:  // any other extended key leaves at once
          menu.FullRepaint = true;
          return;
      }
    } else if (key == 0x0D) {
      EntryFormat entry;
      FormatCityEntry(c, s, c.PickerTop + c.PickerCursor, entry);
      if (entry.EntryName[0] != '|') {
        if (Pick(entry, menu)) {
          leave = true;
        } else {
          RefusePick(menu, s);
          error_shown = true;
        }
      }
    } else if (key == 'S' || key == 's') {
      screen::PutText(s, 1, 2, "Sorting...wait");
      c.SortByName = !c.SortByName;
      SortCityList(c);
      screen::ClearWindow(s, 0, 1, 2, 15, 2);
      FullRedraw(c, s);
      redrawn = true;
    } else if (key == 0x1B) {
      leave = true;
    }

    if (!redrawn) {
      EntryFormat entry;
      const std::string text = FormatCityEntry(c, s, c.PickerTop + previous, entry);
      screen::PutText(s, CellColumn(previous), CellRow(previous), text);
    }
    if (c.PickerCursor > c.LastCell) c.PickerCursor = c.LastCell;
    if (leave) break;
  }
  menu.FullRepaint = true;
}

}  // namespace brelix::cities
