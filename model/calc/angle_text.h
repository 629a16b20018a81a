// The d:mm:ss text of an angle with its hemisphere letter, as the Menu shows coordinates and
// azimuths.
#pragma once

#include "base/real80/real80.h"
#include "model/calc/text.h"

namespace brelix::calc {

// What an angle is, which decides its letter: a latitude is N (>= 0) or S, a longitude W (>= 0)
// or E, anything else (an azimuth, or a number passed through the same text) has none.
enum class AngleKind { kLatitude, kLongitude, kPlain };

// The text of value_deg (degrees, 80-bit; N and W positive): whole seconds of |value_deg| to
// nearest, a value exactly halfway between two seconds rounding up; the degrees right-aligned in
// three characters (wider from 1000 on), ":mm:ss", a blank, the letter and a blank, so
// " 33:52:20 S " or "285:50:05   ". Zero (a negative zero too) has a blank for its letter; a
// value that rounds to zero but is not zero keeps its letter. Any finite or infinite value gives
// a text: beyond about 2.5e15 degrees the seconds are held at 9e18, and a NaN counts as that.
Text AngleText(const Real80& value_deg, AngleKind kind);

}  // namespace brelix::calc
