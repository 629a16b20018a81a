// A latitude and a longitude read from text: decimal degrees with a sign or a hemisphere letter
// before or after, d:mm:ss with the letter, or degrees, minutes and seconds with their signs
// (° ′ ″ in UTF-8, ° ´ in Latin-1, ' " in ASCII).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "commands/common/position_text.h"

namespace brelix::commands {

// Reads a latitude and a longitude that begin at text[start] (no blank there), and sets `end` to
// just past what it took. Between the two: blanks, a comma or both; with both hemisphere letters
// the longitude may come first. The reading's error says what is wrong without the accepted
// forms. A position whose numbers read but break a rule is refused with `rule_broken` and `end`
// just past it.
PositionReading ReadLatitudeLongitudeAt(std::string_view text, std::size_t start, std::size_t& end);

// Decimal degrees: an optional sign, digits with an optional point and at least one digit, read
// to the nearest 80-bit number.
std::optional<Real80> DecimalDegrees(std::string_view text);

// degrees[:mm[:ss]]: one to three digits of degrees, one or two of minutes and of seconds.
bool IsDmsForm(std::string_view text);

}  // namespace brelix::commands
