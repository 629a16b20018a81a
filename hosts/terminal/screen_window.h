// The rows of the screen that a terminal with fewer rows shows, chosen from what the screen shows
// so that what the user must see stays in it. The Menu (its box frame at rows 7 and 25) keeps its
// function-key line, the box, the limits line and the bottom line: its title rows are cut first,
// then the blank rows between those; a page with
// its key line at row 28 (the help pages) shows its top, or its bottom after a key that moves
// down; a list (a highlighted entry below the heading rows) keeps its highlight in view; any
// other screen follows the BIOS cursor.
#pragma once

#include <vector>

#include "hosts/support/cell_decoder.h"
#include "platform/bios_keyboard.h"

namespace brelix::platform {

class ScreenWindow {
 public:
  // The screen rows to show on `visible_rows` rows of the terminal, top down (all of them when
  // they fit).
  std::vector<int> RowsShown(const DecodedScreen& screen, int cursor_row, int visible_rows);
  // A key the user gave: the paging and cursor keys say which way the user reads.
  void NoteKey(Keystroke key);

 private:
  enum class Layout { Other, Menu, Page, List };

  int first_row_ = 0;
  int direction_ = 0;  // -1 up, +1 down, 0 not yet
  Layout layout_ = Layout::Other;
};

}  // namespace brelix::platform
