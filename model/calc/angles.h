// The angle conversions and turns shared by the calculations.
#pragma once

#include "base/real80/real80.h"

namespace brelix::calc {

// pi/180 as the calculations store it: the double-precision value, held as an 80-bit real.
// Degrees times DegToRad give radians; radians divided by it give degrees (never multiplied by
// its reciprocal, which would round differently).
inline constexpr Real80 DegToRad = 0.017453292519943295_r80;

// pi to the 80-bit number's last bit: half a turn in radians, for the lengths of whole arcs (the
// long path, the antipode). The Menu's own angle arithmetic keeps the double-precision values
// above and in ArcCos.
inline constexpr Real80 kPi_rad = 3.14159265358979323846_r80;

}  // namespace brelix::calc
