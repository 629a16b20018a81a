// The commit of an edited Menu field: read back, checked, stored and recalculated, or refused
// with the error text and the beep.
#pragma once

#include <optional>
#include <string_view>

#include "entry/menu_rows.h"
#include "real80/real80.h"
#include "screen/screen.h"

namespace brelix::entry {

void CommitField(Menu& menu, screen::Screen& s);
// The error signal: tone (when BeepOn) for 8 ticks within 15 ticks of error text.
void ErrorBeep(Menu& menu, screen::Screen& s);
// A decimal number: after leading blanks, digits with an optional point (a digit on at least
// one side), optionally E and a signed exponent; the whole text. Empty when it is not one.
std::optional<Real80> ReadDecimalNumber(std::string_view text);

}  // namespace brelix::entry
