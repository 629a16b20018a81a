// Callsigns where a position is read: a station given as a callsign is placed where the country
// file puts its entity, and labelled with the call and the entity's name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/common/country_data.h"
#include "commands/common/station_arguments.h"

namespace brelix::commands {

// The prefix that makes a text a callsign even where it reads as a locator ("call:JO62").
inline constexpr std::string_view kCallPrefix = "call:";

// How much a text looks like a callsign: parts of letters and digits between '/', the longest
// of them the home call. Its form is the ITU's (a prefix of two letters, a letter and a digit or
// a digit and a letter, then a digit and one to four letters: "DL1ABC", "W1AW/P", "KH6/W1AW",
// "3D2AG") or looser (a digit somewhere and a letter last: "GB100ZET", but also a mistyped
// locator such as "JO62Q"). A loose one, as any other text of letters, digits and '/', is a
// callsign only where the country file has it as an exact call ("GB100ZET", "EF6", "9M9/CCL");
// any other text only after "call:".
enum class CallsignForm { kNone, kLoose, kItu };
CallsignForm FormOfCallsign(std::string_view text);

// The station's label: "DL1ABC (Fed. Rep. of Germany)".
std::string CallLabel(const CallStation& call);

// The refusal of a text that is neither a position nor a callsign: the callsign's reason alone
// where "call:" or a '/' says it was meant as one, else both.
std::string RefusalOf(std::string_view text, const std::string& position_error,
                      const std::string& call_error);

// Reads every typed station that is no position as a callsign where it has a callsign's form
// (see FormOfCallsign) or "call:" before it: its position, its label and its call set, or a reason
// that says both readings failed. A text that reads as a position stays a position; the file is
// read only when a text that is no position could be a callsign.
void ResolveCallsigns(std::vector<StationArgument>& stations, CountryData& countries);

// The callsign that begins at text[start] and ends at a blank or the end (of a filter's line),
// when a position cannot be read there; `end` is set past it. Empty when the word has no
// callsign's form or "call:" (the position's reason stands then).
struct CallReading {
  std::optional<CallStation> call;
  std::string error;
};
std::optional<CallReading> ReadCallsignAt(std::string_view text, std::size_t start,
                                          std::size_t& end, CountryData& countries);

}  // namespace brelix::commands
