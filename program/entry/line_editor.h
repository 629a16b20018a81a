// The in-place line editor: the cells of the screen are the line being edited.
#pragma once

#include "model/menu/menu_state.h"
#include "program/screen/screen.h"

namespace brelix::entry {

void EditKey(menu::Menu& menu, screen::Screen& s, int first_column);
void RedrawTail(menu::Menu& menu, screen::Screen& s, int shift);
void EditStationName(menu::Menu& menu, screen::Screen& s);

}  // namespace brelix::entry
