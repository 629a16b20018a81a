// The in-place line editor: the cells of the screen are the line being edited.
#pragma once

#include "entry/menu_rows.h"
#include "screen/screen.h"

namespace brelix::entry {

void EditKey(Menu& menu, screen::Screen& s, int first_column);
void RedrawTail(Menu& menu, screen::Screen& s, int shift);
void EditStationName(Menu& menu, screen::Screen& s);

}  // namespace brelix::entry
