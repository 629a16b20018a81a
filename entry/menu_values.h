// The Menu's value column: the stored row texts drawn into the box, after a recalculation.
#pragma once

#include <cstdint>

#include "entry/menu_rows.h"
#include "screen/screen.h"

namespace brelix::entry {

// The colour index of the box's inside (green while the Menu shows).
inline constexpr std::uint8_t kBoxColour = 0;

void RepaintValues(screen::Screen& s, Menu& menu);
// Recalculate, then RepaintValues: every recalculation of the Menu goes through here.
void RefreshMenu(screen::Screen& s, Menu& menu);

}  // namespace brelix::entry
