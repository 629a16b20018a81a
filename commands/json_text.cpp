// JSON numbers and strings for the commands' output.
#include "commands/json_text.h"

#include <charconv>
#include <cmath>

namespace brelix::commands {

// Appends JSON values to a string the caller owns. A number gets the shortest text that reads back
// as the same double; NaN and the infinities, which JSON cannot write, become null.
void AppendJsonNumber(double x, std::string& out) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, error == std::errc() ? end : buffer);
}

void AppendJsonNumber(const std::optional<double>& x, std::string& out) {
  if (x) {
    AppendJsonNumber(*x, out);
  } else {
    out += "null";
  }
}

void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace brelix::commands
