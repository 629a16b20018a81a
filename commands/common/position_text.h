// Reading a station's position from text: a Maidenhead locator, or a latitude and a longitude in
// decimal degrees or in degrees, minutes and seconds, with signs or hemisphere letters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/common/menu_numbers.h"

namespace brelix::commands {

// A position read, or why the text is not one.
struct PositionReading {
  std::optional<Position> position;
  std::string error;    // empty when a position was read
  std::string locator;  // the locator in capitals when the text was one, else empty
  // The text reads as a latitude and a longitude, one of which breaks a rule ("181: a longitude
  // is at most 180"): it is one position refused, whatever follows it.
  bool rule_broken = false;
};

// The forms a position may take, for the messages that refuse one.
std::string_view AcceptedPositionForms();

// Reads one of:
// - a locator of 2, 4, 6, 8 or 10 characters, either case (commands/common/locator_text.h);
// - a latitude and a longitude, in that order, or the other way round when both have their
//   letters, apart by blanks, a comma or both. Each is decimal degrees with a sign ("-33.8722")
//   or a hemisphere letter before or after ("33.8722S", "S33.8722", "33.8722 S"), d:mm:ss with
//   the letter ("33:52:20S", read with the Menu's arithmetic) or degrees, minutes and seconds
//   with their signs, the last of them with a fraction if need be ("33°52′20″S", "33° 52' 20.5"
//   S", "33°52.3'S"). North and east are positive; latitudes lie in [-90, 90], longitudes in
//   [-180, 180]; minutes and seconds below 60.
// Blanks around the text are left out. Anything else gives the reason in `error` with the
// accepted forms; no text makes it fail otherwise.
PositionReading ReadPosition(std::string_view text);

// Reads the position that starts at text[start] (blanks before it are passed over) and ends at
// a blank or the end of the text; `end` is set to just past it, or when a word that is meant as
// a locator is none, past that word. What a line or a command line of several positions is read
// with.
PositionReading ReadPositionAt(std::string_view text, std::size_t start, std::size_t& end);

// The positions of a text that holds one after the other, apart by blanks: each with the text
// it was read from. A word meant as a locator that is none is one refused position; any other
// text that does not read ends the list as one refused position, with all that is left of it.
struct PositionPiece {
  std::string text;
  PositionReading reading;
  std::size_t start = 0;  // where the text begins in the whole
  bool all_left = false;  // refused, with all that was left of the text
};
std::vector<PositionPiece> ReadPositions(std::string_view text);

// An angle in decimal degrees ("90", "285.5") or in degrees[:minutes[:seconds]] without a
// letter ("285:50:05"), read as the Menu reads a typed azimuth; empty when it is neither.
std::optional<Real80> ReadDegrees(std::string_view text);

}  // namespace brelix::commands
