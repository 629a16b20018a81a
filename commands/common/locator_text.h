// A Maidenhead locator of 2, 4, 6, 8 or 10 characters read from text, to the centre of its cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/common/position_text.h"
#include "model/calc/locator.h"

namespace brelix::commands {

// True when a word is meant as a locator (or another name, not numbers): it begins neither with
// a digit, a sign or a point, nor with a hemisphere letter alone or before one of them.
bool LooksLikeLocator(std::string_view word);

// Reads a locator, either case, to the centre of the cell it names (calc::CentreOfGridLocator):
// 2, 4 and 6 characters decode as the Menu decodes a typed locator ("QF" is the centre of
// QF55AA, "QF56" of QF56MM). The reading's locator is the word in capitals.
PositionReading ReadLocatorWord(std::string_view word);

// The locator of 6, 8 or 10 characters of a position (calc::LocatorOfLength): the first six as
// the Menu encodes them; 180 E is in the last column and 90 N in the last row, as in the Menu.
using calc::LocatorOfLength;

}  // namespace brelix::commands
