// The Maidenhead locator of a position and the position of a locator, six characters: field
// (A..R twice), square (0..9 twice), subsquare (A..X twice), longitude first in each pair.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "real80/real80.h"

namespace brelix::calc {

// The six characters of the subsquare holding a position given in radians (80-bit; N and W
// positive). The grid begins a hair (1e-12 degrees) west of 180 W and south of 90 S, so a
// position on a cell boundary stays in the cell that begins there; a longitude within that hair
// of 180 E, and 180 E itself, belong to the last column of cells ("RJ90XA" on the equator), as a
// pole belongs to the last row ("JR09AX" for 90 N on the prime meridian). Positions outside -90..90
// and -180..180 degrees are not meant for it; the result is then unspecified but is always six
// characters.
std::array<char, 6> LocatorOfPosition(const Real80& latitude_rad, const Real80& longitude_rad);

// A position in degrees, 80-bit, N and W positive.
struct LocatorCentre {
  Real80 latitude_deg;
  Real80 longitude_deg;
};

// The centre of the subsquare a locator names. `text` is read with its blanks left out; 2 to 6
// characters remain, upper case as typed, and a short locator is completed to the centre of what
// it names ("55AA" after 2 or 3 characters, "55MM" after 4 or 5, from the third character on).
// Empty when fewer than 2 or more than 6 characters remain, a field letter is outside A..R, a
// square character is above '9' or a subsquare character below 'A'. The checks stop there, as
// the Menu's always have: a square character below '0' or a subsquare letter above X is taken
// as its distance from '0' or 'A' and gives a centre outside the grid.
std::optional<LocatorCentre> CentreOfLocator(std::string_view text);

}  // namespace brelix::calc
