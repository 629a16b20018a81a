// The Menu's fixed layout and its repaint.
#pragma once

#include "entry/menu_rows.h"
#include "screen/screen.h"

namespace brelix::app {

void PaintMenuScreen(screen::Screen& s);
void PaintMenuBox(screen::Screen& s, const entry::Menu& menu);
void RepaintValues(screen::Screen& s, entry::Menu& menu);
// Recalculate, then RepaintValues: every recalculation of the Menu goes through here.
void RefreshMenu(screen::Screen& s, entry::Menu& menu);

}  // namespace brelix::app
