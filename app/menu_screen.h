// The Menu's fixed layout.
#pragma once

#include "entry/menu_rows.h"
#include "screen/screen.h"

namespace brelix::app {

void PaintMenuScreen(screen::Screen& s);
void PaintMenuBox(screen::Screen& s, const entry::Menu& menu);

}  // namespace brelix::app
