// Chooses the rows a small terminal shows, from the screen's fixed layout rows and its cursor.
#include "hosts/terminal/screen_window.h"

#include <algorithm>

namespace brelix::platform {
namespace {

constexpr std::uint8_t kHighlightColour = 13;  // the light magenta of highlighted text
constexpr int kRowsAroundHighlight = 2;        // rows kept in view above and below a highlight
// The Menu's rows a terminal does without, in the order they go: the title rows (0 to 4), then
// the blank rows under the limits line, under the box and above it. What stays is the
// function-key line (5), the box (7 to 25), the limits line (27) and the bottom line (29).
constexpr int kMenuRowsToCut[] = {0, 1, 2, 3, 4, 28, 26, 6};

bool IsMenu(const DecodedScreen& s) {
  return s.rows >= 30 && s.at(21, 7).character == 0xC9 && s.at(21, 25).character == 0xC8;
}

// A page of text with its key line, highlighted, from column 5 of row 28.
bool IsPage(const DecodedScreen& s) {
  if (s.rows < 30) return false;
  for (int column = 0; column < 5; ++column) {
    if (s.at(column, 28).character != ' ') return false;
  }
  const DecodedCell& first = s.at(5, 28);
  return first.character != ' ' && first.foreground == kHighlightColour;
}

// The row of a list's highlighted entry below the heading rows, or -1.
int HighlightedRow(const DecodedScreen& s) {
  for (int row = 3; row < s.rows; ++row) {
    for (int column = 0; column < s.columns; ++column) {
      const DecodedCell& cell = s.at(column, row);
      if (cell.character != ' ' && cell.foreground == kHighlightColour) return row;
    }
  }
  return -1;
}

// The least move of the window [first, first + visible) that brings rows low..high into it.
int Follow(int first, int low, int high, int visible) {
  if (low < first) first = low;
  if (high >= first + visible) first = high - visible + 1;
  return first;
}

// The rows of the Menu that fit on `visible_rows`.
std::vector<int> MenuRows(int screen_rows, int visible_rows) {
  std::vector<bool> cut(static_cast<std::size_t>(screen_rows), false);
  int kept = screen_rows;
  for (const int row : kMenuRowsToCut) {
    if (kept <= visible_rows) break;
    cut[static_cast<std::size_t>(row)] = true;
    --kept;
  }
  std::vector<int> rows;
  for (int row = 0; row < screen_rows; ++row) {
    if (!cut[static_cast<std::size_t>(row)]) rows.push_back(row);
  }
  // Fewer rows than the Menu needs: its top goes.
  if (static_cast<int>(rows.size()) > visible_rows) {
    rows.erase(rows.begin(), rows.end() - visible_rows);
  }
  return rows;
}

std::vector<int> RowsFrom(int first, int count) {
  std::vector<int> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i)] = first + i;
  return rows;
}

}  // namespace

void ScreenWindow::NoteKey(Keystroke key) {
  const bool extended = key.character == 0 || key.character == 0xE0;
  if (extended) {
    switch (static_cast<Scan>(key.scan)) {
      case Scan::Up:
      case Scan::PgUp:
      case Scan::Home:
        direction_ = -1;
        return;
      case Scan::Down:
      case Scan::PgDn:
      case Scan::End:
        direction_ = 1;
        return;
      default:
        return;
    }
  }
  if (key.character == ' ') direction_ = 1;  // the space bar pages on
}

std::vector<int> ScreenWindow::RowsShown(const DecodedScreen& screen, int cursor_row,
                                         int visible_rows) {
  visible_rows = std::clamp(visible_rows, 0, screen.rows);
  const int last_first = std::max(0, screen.rows - visible_rows);
  Layout layout = Layout::Other;
  int highlight = -1;
  if (IsMenu(screen)) {
    layout = Layout::Menu;
  } else if (IsPage(screen)) {
    layout = Layout::Page;
  } else if ((highlight = HighlightedRow(screen)) >= 0) {
    layout = Layout::List;
  }
  if (layout != layout_) {  // a new screen is read from its top
    layout_ = layout;
    first_row_ = 0;
    direction_ = 0;
  }
  switch (layout) {
    case Layout::Menu:
      return MenuRows(screen.rows, visible_rows);
    case Layout::Page:
      if (direction_ != 0) first_row_ = direction_ > 0 ? last_first : 0;
      break;
    case Layout::List:
      first_row_ = Follow(first_row_, highlight - kRowsAroundHighlight,
                          highlight + kRowsAroundHighlight, visible_rows);
      break;
    case Layout::Other:
      if (cursor_row >= 0 && cursor_row < screen.rows) {
        first_row_ = Follow(first_row_, cursor_row, cursor_row, visible_rows);
      }
      break;
  }
  first_row_ = std::clamp(first_row_, 0, last_first);
  return RowsFrom(first_row_, visible_rows);
}

}  // namespace brelix::platform
