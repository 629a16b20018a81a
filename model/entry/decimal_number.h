// The decimal numbers typed into the Menu's number rows and read from BRELIX.CFG.
#pragma once

#include <optional>
#include <string_view>

#include "base/real80/real80.h"

namespace brelix::entry {

// A decimal number: after leading blanks, digits with an optional point (a digit on at least
// one side), optionally E and a signed exponent; the whole text. Empty when it is not one, and
// when it lies beyond the largest 64-bit value (the slots it is stored in).
std::optional<Real80> ReadDecimalNumber(std::string_view text);

}  // namespace brelix::entry
