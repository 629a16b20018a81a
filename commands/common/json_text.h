// The pieces of JSON that the commands write: numbers at full precision and strings that are
// valid JSON whatever bytes they hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelix::commands {

// The shortest text that reads back as x; null for a NaN or an infinity.
void AppendJsonNumber(double x, std::string& out);
// The number, or null where there is none.
void AppendJsonNumber(const std::optional<double>& x, std::string& out);
// A JSON string: quotes, backslashes and control characters escaped, well-formed UTF-8 kept as
// it is and any other byte above 127 taken as Latin-1, so that any input gives valid JSON.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace brelix::commands
