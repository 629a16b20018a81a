// Degrees, minutes and seconds typed as text, with the hemisphere letter.
#pragma once

#include "model/menu/menu_state.h"

namespace brelix::entry {

// Drops the trailing blanks of menu.EditBuffer, whatever the row, and parses what is left for the
// row menu.MenuRow: on rows 9, 10, 12, 13 checks the limits, applies the hemisphere and formats
// the station; on other rows leaves the degrees in WorkValue (row 25 also takes the
// DistanceUnit). Sets ParseError on an invalid text.
void ParseCoordinates(menu::Menu& menu);

}  // namespace brelix::entry
