// The Maidenhead locator of a position and the position of a locator: field (A..R twice),
// square (0..9 twice), subsquare (A..X twice), longitude first in each pair; the first six as the
// Menu encodes and decodes them, and beyond them the extended square (0..9 twice, 30" of
// longitude by 15" of latitude) and extended subsquare (A..X twice, 1.25" by 0.625").
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/real80/real80.h"
#include "model/calc/position.h"

namespace brelix::calc {

// The six characters of the subsquare holding a position given in radians (80-bit; N and W
// positive). The grid begins a hair (1e-12 degrees) west of 180 W and south of 90 S, so a
// position on a cell boundary stays in the cell that begins there; a longitude within that hair
// of 180 E, and 180 E itself, belong to the last column of cells ("RJ90XA" on the equator), as a
// pole belongs to the last row ("JR09AX" for 90 N on the prime meridian). Positions outside -90..90
// and -180..180 degrees are not meant for it; the result is then unspecified but is always six
// characters.
std::array<char, 6> LocatorOfPosition(const Real80& latitude_rad, const Real80& longitude_rad);

// The centre of the subsquare a locator names. `text` is read with its blanks left out; 2 to 6
// characters remain, upper case as typed, and a short locator is completed to the centre of what
// it names ("55AA" after 2 or 3 characters, "55MM" after 4 or 5, from the third character on).
// Empty when fewer than 2 or more than 6 characters remain, a field letter is outside A..R, a
// square character is above '9' or a subsquare character below 'A'. The checks stop there, as
// the Menu's always have: a square character below '0' or a subsquare letter above X is taken
// as its distance from '0' or 'A' and gives a centre outside the grid.
std::optional<Position> CentreOfLocator(std::string_view text);

// The locator of 6, 8 or 10 characters of a position (a length up to 6 gives 6 characters, 7 to
// 9 give 8, more give 10): the six the Menu encodes for the position in radians
// (LocatorOfPosition of its Menu-sense degrees times DegToRad), then the extended square and
// subsquare of the same grid by the exact rule, each cell taking its western and southern edge to
// the last bit of the degrees, held inside the Menu's subsquare (which begins a hair west and south
// of its edges). A position given within 2^-55 degree below an edge is taken to lie on it: a number
// that names an edge may be read to the 80-bit number just below it.
std::string LocatorOfLength(const Position& p, std::size_t length);

// The centre of a locator of 2, 4, 6, 8 or 10 characters on the grid's own terms: upper case,
// nothing else, each character inside its range (A..R, 0..9, A..X, 0..9, A..X in pairs). 2 to 6
// characters give the Menu's centre (CentreOfLocator); 8 and 10 the centre of the extended
// square or subsquare. Empty for any other text.
std::optional<Position> CentreOfGridLocator(std::string_view text);

}  // namespace brelix::calc
