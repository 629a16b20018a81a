// The angle conversions and turns shared by the calculations.
#pragma once

namespace brelix::calc {

// pi/180 as the calculations store it: the double-precision value, held as an 80-bit real.
// Degrees times DegToRad give radians; radians divided by it give degrees (never multiplied by
// its reciprocal, which would round differently).
inline constexpr long double DegToRad = 0.017453292519943295L;

}  // namespace brelix::calc
