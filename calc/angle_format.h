// Angle texts (d:mm:ss with the hemisphere letter) and Maidenhead locators in both directions.
#pragma once

#include <cstdint>

#include "entry/menu_rows.h"

namespace brelix::calc {

// Turns menu.WorkValue (degrees, N and W positive) into a row's text and updates what depends on
// it. A code below 14 selects the row MenuRow - code, a code of 14 or more the row itself. A
// station row 9, 10, 12, 13 also stores its StationCoord and re-encodes the station's locator
// (row 14 when MenuRow > 11, else row 11); a row of 14 and above continues into PathLoss.
void FormatRow(entry::Menu& menu, std::int16_t code);

// Writes the six locator characters of row loc_row (11 or 14) from the station's coordinates.
void EncodeLocator(entry::Menu& menu, int loc_row);

// Reads the 12 characters of menu.EditBuffer (the locator row as the screen shows it) as a
// locator of 2 to 6 characters, completes it to the grid centre and stores the station at the
// centre of its subsquare. False, with nothing changed, when it is not a locator.
bool DecodeLocator(entry::Menu& menu);

}  // namespace brelix::calc
