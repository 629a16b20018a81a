// The Menu's calculations: the one place that reads the Menu's rows for the library of numbers
// in calc/ and writes its results back into the rows and their texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/calc/great_circle.h"
#include "model/calc/path_loss.h"
#include "model/calc/position.h"
#include "model/entry/format_target.h"
#include "model/menu/menu_state.h"

namespace brelix::entry {

// Characters 4..9 (0-based 3..8) of a locator row hold its six locator characters.
inline constexpr std::size_t kLocatorFirstChar = 3;
inline constexpr std::size_t kLocatorChars = 6;

// Turns menu.WorkValue (degrees, N and W positive) into the text of the row that target selects
// and updates what depends on it. A station row 9, 10, 12, 13 also stores its StationCoord and
// re-encodes a station's locator, the one of the station MenuRow counts for (row 14 when
// MenuRow > 11, else row 11), not of the row written; a row of 14 and above continues into
// PathLoss.
void FormatRow(menu::Menu& menu, FormatTarget target);

// The commits of a station's latitude row (9 or 12) and then its longitude row with the degrees
// of `p` as the rows take them (west positive), as FormatRow leaves the Menu after them (MenuRow
// on the longitude row, WorkValue its degrees), with the locator worked out once, from both
// coordinates: the one shown between the two commits is replaced whole by the second.
void CommitStation(menu::Menu& menu, int latitude_row, const calc::Position& p);

// Sets both locator rows to their 12 characters and writes row loc_row's locator.
void ShowLocator(menu::Menu& menu, int loc_row);

// Writes the six locator characters of row loc_row (11 or 14) from the station's coordinates.
void EncodeLocator(menu::Menu& menu, int loc_row);

// Reads the 12 characters of menu.EditBuffer (the locator row as the screen shows it) as a
// locator of 2 to 6 characters, completes it to the grid centre and stores the station at the
// centre of its subsquare. False, with nothing changed, when it is not a locator.
bool DecodeLocator(menu::Menu& menu);

// Distance and azimuth from station A to B: writes CentralAngle, the azimuth row 16 and the
// path-loss rows, or " *******  " on rows 15..22 for coincident or antipodal stations. The arc
// when a direction exists (WorkValue then holds the azimuth in degrees), else empty.
std::optional<calc::GreatCircleArc> Recalculate(menu::Menu& menu);

// The commit of a typed distance (row 15; WorkValue holds it in the display unit) and of a
// typed azimuth (row 16; WorkValue in degrees). Each places station B from A; false on failure.
bool CommitDistance(menu::Menu& menu);
bool CommitAzimuth(menu::Menu& menu);

// Places B from A along EnteredAzimuth at CentralAngle; false when B would lie on a pole.
bool DestinationPoint(menu::Menu& menu);

// The path-loss rows: the distance (row 15, in the Menu's unit; slot 16 holds it in km), the
// frequency and gains (rows 17..19) and the three results (rows 20..22), values and texts. A
// result that is not computed keeps its previous value and shows "  N/A ".
void PathLoss(menu::Menu& menu);

// The second half of PathLoss: writes a path already computed into rows 15 and 17..22.
void ShowPathLoss(menu::Menu& menu, const calc::PathLossAtAngle& path);

}  // namespace brelix::entry
