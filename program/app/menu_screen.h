// The Menu's fixed layout and its repaint.
#pragma once

#include "model/menu/menu_state.h"
#include "program/screen/screen.h"

namespace brelix::app {

void PaintMenuScreen(screen::Screen& s);
void PaintMenuBox(screen::Screen& s, const menu::Menu& menu);
void RepaintValues(screen::Screen& s, menu::Menu& menu);
// Recalculate, then RepaintValues: every recalculation of the Menu goes through here.
void RefreshMenu(screen::Screen& s, menu::Menu& menu);

}  // namespace brelix::app
