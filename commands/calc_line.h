// One line of the `brelix calc` filter: FROM TO [FREQ_MHZ [GAIN_A_DBI [GAIN_B_DBI]]].
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/menu_numbers.h"

namespace brelix::commands {

// Two stations and the path inputs of a line.
struct CalcRequest {
  Position from, to;
  PathInputs inputs;
};

struct LineReading {
  bool passed_over = false;            // an empty line or a comment
  std::optional<CalcRequest> request;  // set when every field is valid
  std::string error;                   // otherwise the field and the reason
};

// Reads a line, its fields separated by blanks or tabs (a carriage return at the end is
// dropped); `defaults` give what the line leaves out. Never fails otherwise.
LineReading ReadCalcLine(std::string_view line, const PathInputs& defaults);

// The two positions of a pair given on the command line, with the same messages.
LineReading ReadCalcPair(std::string_view from, std::string_view to, const PathInputs& inputs);

}  // namespace brelix::commands
