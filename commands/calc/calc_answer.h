// The answer of `brelix calc` to one pair of stations: computed and written in the chosen
// form, or refused with its message.
#pragma once

#include <cstddef>
#include <string>

#include "commands/calc/calc_line.h"
#include "commands/calc/calc_options.h"

namespace brelix::commands {

// Appends the answer to the line's reading to `out`, or its refusal to `out` and the message to
// `messages`; true when computed. `one_pair` chooses the people's block over their one line.
bool AnswerLine(std::size_t line, const LineReading& reading, const CalcOptions& options,
                bool one_pair, std::string& out, std::string& messages);

// The start of every message on standard error.
inline constexpr std::string_view kMessagePrefix = "brelix calc: ";

}  // namespace brelix::commands
