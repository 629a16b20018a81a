// The Menu's interaction loop and its row cursor.
#pragma once

#include <cstdint>

#include "program/app/program.h"

namespace brelix::app {

// Returns when Alt-X is pressed.
void RunMainLoop(Program& p);
// What the row cursor does: one row up or down (from row 9 up to row 19, from 19 down to 9),
// stay where it is, or save the Menu and stay. Each shows the limits line afresh and the row's
// highlight.
enum class RowMove : std::uint8_t { kUp, kStay, kDown, kSaveAndStay };
void MoveRowCursor(Program& p, RowMove move);

}  // namespace brelix::app
