// The Menu's interaction loop and its row cursor.
#pragma once

#include <cstdint>

#include "app/program.h"

namespace brelix::app {

// Returns when Alt-X is pressed.
void RunMainLoop(Program& p);
// Code 2 moves up one row, 3 stays, 4 moves down one row, 6 saves the Menu and stays.
void MoveRowCursor(Program& p, std::int16_t code);

}  // namespace brelix::app
